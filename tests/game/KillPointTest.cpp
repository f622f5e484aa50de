// Every player action that changes several saved values, killed at every
// point where the store writes to disk: whatever the moment, the saved game
// afterwards holds the action whole or not at all. (A purchase used to keep
// the price and drop the tractor at 6 of 26 such points; a level's unlock
// and its reward came apart the same way.)
//
// Each action is first set up in the running game (the screen open, the
// fields filled in), and the store file as it is then is kept. For every
// write point n the action runs again in a forked child on a fresh copy of
// that file, with tests/platform/WriteCounter killing it by SIGKILL as write n
// is about to reach the disk; the parent then opens the file as the next
// start would and checks it.
#include <unistd.h>

#include <filesystem>
#include <functional>

#include <fmt/format.h>

#include "engine/settings/SettingsStore.h"
#include "engine/ui/Controls.h"
#include "game/frontend/Countries.h"
#include "game/frontend/Profile.h"
#include "game/tasks/GameplayScript_Handler.h"
#include "game/tasks/LevelModel_Handler.h"
#include "tests/frontend/FrontEndFixture.h"
#include "tests/platform/KilledChild.h"

using namespace furrow;
using namespace furrow::test;

namespace {

namespace fs = std::filesystem;

// What the next start finds.
enum class Found { Before, After, Split };

class KillPointTest : public FrontEndTest {
public:
    fs::path file() const { return dir / "settings.db"; }
    fs::path baseline() const { return dir / "baseline.db"; }

    // The action is set up: from here the running game keeps its store in
    // memory and the file as it is becomes the starting point of every kill.
    void keepBaseline() {
        engine().setService<SettingsStore>(std::make_shared<SettingsStore>(SettingsStore::memoryOnly()));
        ASSERT_FALSE(fs::exists(dir / "settings.db-wal")) << "the closed store left no journal";
        fs::copy_file(file(), baseline(), fs::copy_options::overwrite_existing);
    }

    struct Run {
        bool killed = false;
        int writes = -1;  // write points the action made, when it ran to its end
    };

    // Runs `action` in a child on a fresh copy of the baseline, killed just
    // before write point `killAt` (0: never).
    Run runChild(int killAt, const std::function<void()>& action) {
        const KilledChild child = runKilledChild(engine(), file(), baseline(), killAt, [&](int pipe) {
            action();
            tellParent(pipe, WriteCounter::writes());
        });
        Run run;
        run.killed = child.killed;
        if (!child.read(0, run.writes)) run.writes = -1;
        return run;
    }

    // Kills the action at each of its write points and checks what the next
    // start finds each time. Returns the number of write points.
    int sweep(const std::function<void()>& action, const std::function<Found(const SettingsStore&)>& check) {
        keepBaseline();
        const Run whole = runChild(0, action);
        EXPECT_FALSE(whole.killed);
        EXPECT_GT(whole.writes, 0) << "the action wrote nothing";
        {
            LogCapture quiet;
            EXPECT_EQ(check(SettingsStore(file())), Found::After) << "the action run to its end";
        }
        int before = 0, after = 0;
        for (int n = 1; n <= whole.writes; ++n) {
            const Run cut = runChild(n, action);
            EXPECT_TRUE(cut.killed) << "write point " << n;
            LogCapture quiet;
            const Found found = check(SettingsStore(file()));
            EXPECT_NE(found, Found::Split) << "killed at write point " << n << " of " << whole.writes;
            if (found == Found::Before) ++before;
            if (found == Found::After) ++after;
        }
        EXPECT_GE(before, 1) << "a kill before the first write leaves the game as it was";
        RecordProperty("write_points", whole.writes);
        RecordProperty("whole_after_kill", after);
        RecordProperty("absent_after_kill", before);
        return whole.writes;
    }

    void script(const std::string& text) {
        auto r = runtime->scenario().run(text, "action");
        if (!r.ok) _exit(5);
    }
};

Found judge(bool before, bool after) {
    if (before) return Found::Before;
    return after ? Found::After : Found::Split;
}

const std::string kStore = "/StoreUI/Main/Safe";

TEST_F(KillPointTest, BuyingATractor) {
    game::keys::TotalCoinsEarned.set(7000);
    open("Store");
    run("click " + kStore + "/RightArrow");
    const int price = wallet().returnCostOfProduct(1);
    ASSERT_GT(price, 0);
    sweep([&] { script("click " + kStore + "/BuyButton"); },
          [&](const SettingsStore& s) {
              const int coins = s.getInt("TotalCoinsEarned");
              const bool owned = s.getInt("UnlockedPlayer1") == 1;
              return judge(coins == 7000 && !owned, coins == 7000 - price && owned);
          });
}

TEST_F(KillPointTest, CompletingALevel) {
    game::keys::TotalCoinsEarned.set(40);
    startLevel(0);
    const int reward = wallet().getRewardOfLevel(0);
    ASSERT_GT(reward, 0);
    sweep([&] { script("call /Game GamePlayManager.LevelCompleted"); },
          [&](const SettingsStore& s) {
              const int unlocked = s.getInt("TotalLevelsUnlockedMode1");
              const int coins = s.getInt("TotalCoinsEarned");
              return judge(unlocked == 0 && coins == 40, unlocked == 1 && coins == 40 + reward);
          });
}

// The fourth mode's level-model controller: its own unlock key and the reward.
TEST_F(KillPointTest, CompletingALevelOfTheFourthMode) {
    game::keys::TotalCoinsEarned.set(40);
    game::keys::InitialCutScenePlayed.set(1);
    run("play 4 0 0\nuntil 2 expect active " + levelPath(4, 0) + " true");
    auto* controller = game::GameplayScript_Handler::gsh.get();
    ASSERT_NE(controller, nullptr);
    // Past the loading screen, and the cut scene if the level has one, to the objective read.
    advance(controller->loadingScreenDisplayTime + 0.05);
    if (game::LevelModel_Handler* model = controller->returnLevelModelHandler(); model && model->containsCutScene) {
        advance(model->cutSceneDuration * 0.5 + 0.05);
        run("click /ModelGame/UI/SkipButton");
    }
    run("click /ModelGame/UI/Screens/ObjectiveDialog/Window/GoButton");
    const int reward = wallet().getRewardOfLevel(0);
    ASSERT_GT(reward, 0);
    sweep(
        [&] {
            controller->levelFail_CompleteStatusEvent(true);
            script("advance 2.1");
        },
        [&](const SettingsStore& s) {
            const int unlocked = s.getInt("TotalLevelsUnlocked");
            const int coins = s.getInt("TotalCoinsEarned");
            return judge(unlocked == 0 && coins == 40, unlocked == 1 && coins == 40 + reward);
        });
}

TEST_F(KillPointTest, SkippingALevelForAVideo) {
    startLevel(0);
    sweep([&] { script("call /Game GamePlayManager.SkipLevelReward"); },
          [&](const SettingsStore& s) {
              const int unlocked = s.getInt("TotalLevelsUnlockedMode1");
              const int selected = s.getInt("SelectedLevel");
              return judge(unlocked == 0 && selected == 0, unlocked == 1 && selected == 1);
          });
}

TEST_F(KillPointTest, SavingTheSettingsPanel) {
    open("MainMenu");
    run("call /MenuUI/Panels/SettingsPanel SettingManager.Open_Settings\nframes 1");
    const std::string window = "/MenuUI/Panels/SettingsPanel/Safe/Window/";
    get<ui::Slider>(window + "SoundRow/Slider")->setValueWithoutNotify(0.25f);
    get<ui::Slider>(window + "MusicRow/Slider")->setValueWithoutNotify(0.5f);
    sweep([&] { script("call /MenuUI/Panels/SettingsPanel SettingManager.Save_Settings"); },
          [&](const SettingsStore& s) {
              const float sfx = s.getFloat("SFXVol", -1.0f), music = s.getFloat("MusicVol", -1.0f);
              return judge(sfx == 1.0f && music == 1.0f, sfx == 0.25f && music == 0.5f);
          });
}

TEST_F(KillPointTest, ConfirmingTheProfile) {
    const std::string form = "/ProfileUI/ProfileForm/Safe/Window";
    const std::string countries = "/ProfileUI/CountryPanel/Safe/Window";
    run("frames 1\nclick /SplashUI/ConsentPanel/Safe/Window/YesButton\nuntil 5 expect scene Profile\n"
        "until 1 expect active " + form + "/NameRow/NameField true\n"
        "type " + form + "/NameRow/NameField Sam\ntype " + form + "/AgeRow/AgeField 12\n"
        "click " + form + "/GenderRow/FemaleButton\nframes 2\nclick " + form + "/NextButton\n"
        "click " + countries + "/Grid/Country5");
    const std::string country = engine().findComponent<game::Profile>()->countries.chosenName();
    ASSERT_FALSE(country.empty());
    sweep([&] { script("click " + countries + "/OkButton"); },
          [&](const SettingsStore& s) {
              const bool none = s.getInt("Profile") == 1 && !s.hasKey("PlayerName") && !s.hasKey("PlayerAge") &&
                                !s.hasKey("PlayerGender") && !s.hasKey("PlayerCountry");
              const bool all = s.getInt("Profile", 1) == 0 && s.getString("PlayerName") == "Sam" &&
                               s.getInt("PlayerAge") == 12 && s.getString("PlayerGender") == "Female" &&
                               s.getString("PlayerCountry") == country;
              return judge(none, all);
          });
}

TEST_F(KillPointTest, TheFirstRunGrant) {
    game::keys::TotalCoinsEarned.set(130);
    sweep([&] { wallet().firstTimeComing(500); },
          [&](const SettingsStore& s) {
              const int coins = s.getInt("TotalCoinsEarned");
              const bool granted = s.getInt("FirstTimeComing_1") == 1;
              return judge(coins == 130 && !granted, coins == 630 && granted);
          });
}

}  // namespace
