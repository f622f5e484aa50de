// Claiming prizes with the game killed at any moment: a prize is never paid
// twice, never paid without being recorded (nor recorded without being
// paid), and never lost once the screen has shown it.
//
// A session of claims (the daily prize, the farm gift, reward box gifts, a
// spin of the wheel, over three days) runs in a forked child on a fresh copy
// of the store file, with tests/platform/WriteCounter killing it by SIGKILL
// just before its n-th write reaches the disk, for every n the session has,
// and at frames picked at random. The child tells the parent through a pipe
// each claim the screen has shown. The parent then opens the file as the
// next start would: what it finds must be exactly the first j claims of the
// session, coins and all, with j the claims shown or one more (the claim
// under way when the kill came).
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <array>
#include <random>

#include <fmt/format.h>

#include "engine/settings/SettingsStore.h"
#include "tests/platform/KilledChild.h"
#include "tests/rewards/RewardsFixture.h"

using namespace furrow;
using namespace furrow::test;
using namespace std::chrono_literals;

namespace {

namespace fs = std::filesystem;

const std::string kDaily = "/MenuUI/Panels/DailyRewardsPanel";
const std::string kBox = "/MenuUI/Panels/RewardBoxPanel/Safe/Window";
const std::string kWheel = "/MenuUI/Panels/SpinWheelPanel/Safe/Window/WheelArea/Wheel";

// The saved game after some claims.
struct Saved {
    int coins = 0;
    int dailyStreak = 0;
    int timedClaims = 0;   // the farm gifts taken (the kit's next entry, fewer than three a session)
    int timedCounted = 0;  // MY_REWARD_KEY
    int boxGifts = 0;
    int boxCoins = 0;
    int gems = 0;
    bool spun = false;
    bool operator==(const Saved&) const = default;
};

std::string describe(const Saved& s) {
    return fmt::format("coins {}, daily streak {}, gifts {} (counted {}), box {} ({} coins, {} gems), spun {}", s.coins,
                       s.dailyStreak, s.timedClaims, s.timedCounted, s.boxGifts, s.boxCoins, s.gems, s.spun);
}

Saved savedIn(const SettingsStore& s) {
    Saved r;
    r.coins = s.getInt("TotalCoinsEarned");
    r.dailyStreak = s.getInt("RewardsKit_Daily_Streak");
    r.timedClaims = s.getInt("RewardsKit_Timed_Next");
    r.timedCounted = s.getInt("MY_REWARD_KEY");
    r.boxGifts = s.getInt("CurrentRewardIndex");
    r.boxCoins = s.getInt("totalCoins");
    r.gems = s.getInt("Gems");
    r.spun = !s.getString("LastWatchedTime").empty();
    return r;
}

class ClaimKillTest : public RewardsTest {
public:
    fs::path file() const { return dir / "settings.db"; }
    fs::path baseline() const { return dir / "baseline.db"; }

    // One claim of the session and what it does to the saved game.
    struct Claim {
        const char* name;
        std::function<void()> act;
        std::function<void(Saved&)> adds;
    };

    // Steps at a frame of a tenth of a second: the box's wait and bar in 29 frames.
    void wait(double seconds) { engine().advance(seconds, false, 0.1); }
    void quietly(const std::string& script) {
        if (!runtime->scenario().run(script, "claims").ok) _exit(5);
    }

    std::vector<Claim> session() {
        std::vector<Claim> claims;
        for (int day = 0; day < 3; ++day) {
            claims.push_back({"daily prize", [this, day] {
                                  if (day > 0) later(24h + 40min);
                                  quietly("load MainMenu\nframes 1\nclick /MenuUI/Main/Safe/DailyButton\n"
                                          "click " + kDaily + "/Safe/Window/ClaimButton");
                              },
                              [day](Saved& s) {
                                  s.coins += std::array{100, 150, 200}[day];
                                  s.dailyStreak += 1;
                              }});
            claims.push_back({"farm gift", [this] { quietly("click " + kDaily + "/Safe/Window/FarmGift/ClaimButton"); },
                              [day](Saved& s) {
                                  s.coins += std::array{50, 100, 150}[day];
                                  s.timedCounted += std::array{50, 100, 150}[day];
                                  s.timedClaims = (s.timedClaims + 1) % 3;
                              }});
            claims.push_back({"box gift", [this] {
                                  quietly("click " + kDaily + "/Safe/Window/CloseButton\n"
                                          "click /MenuUI/Main/Safe/RewardBoxButton\nclick " + kBox + "/WatchButton");
                                  wait(3.0);
                              },
                              [day](Saved& s) {
                                  const int gift[] = {100, 150, 0, 250, 0, 500};
                                  s.coins += gift[s.boxGifts];
                                  s.boxCoins += gift[s.boxGifts];
                                  s.gems += s.boxGifts == 2 ? 1 : s.boxGifts == 4 ? 2 : 0;
                                  s.boxGifts += 1;
                              }});
            claims.push_back({"second box gift", [this] {
                                  quietly("click " + kBox + "/WatchButton");
                                  wait(3.0);
                              },
                              claims.back().adds});
            if (day == 0)
                claims.push_back({"spin", [this] {
                                      quietly("click " + kBox + "/CloseButton\nclick /MenuUI/Main/Safe/SpinButton\nframes 1\n"
                                              "set " + kWheel + " SWManager.randomImpulse false\nset " + kWheel +
                                              " SWManager.impulse 0");
                                      find(kWheel)->transform().setLocalEulerAngles({0, 0, 135});  // the 5 at the pointer
                                      quietly("click /MenuUI/Panels/SpinWheelPanel/Safe/Window/WheelArea/SWButton");
                                      wait(1.0);
                                      quietly("click /MenuUI/Panels/SpinWheelPanel/ClaimPanel/Window/CollectButton");
                                  },
                                  [](Saved& s) {
                                      s.coins += 500;
                                      s.spun = true;
                                  }});
        }
        return claims;
    }

    // What the first j claims leave.
    Saved after(const std::vector<Claim>& claims, size_t j) {
        Saved s;
        for (size_t i = 0; i < j; ++i) claims[i].adds(s);
        return s;
    }

    struct Run {
        bool killed = false;
        size_t shown = 0;  // claims the child reported as shown
        int writes = -1;   // write points the session made, when it ran to its end
        int frames = -1;   // and the frames it ran
    };

    // The session in a child on a fresh copy of the baseline, killed just
    // before write point `atWrite`, or in frame `atFrame` (0: neither).
    Run runChild(int atWrite, int atFrame) {
        const size_t claimCount = session().size();
        const KilledChild child = runKilledChild(engine(), file(), baseline(), atWrite, [&](int pipe) {
            if (atFrame > 0) killInFrame(atFrame);
            const std::vector<Claim> claims = session();
            const auto firstFrame = engine().clock().frameCount();
            for (const Claim& c : claims) {
                c.act();
                tellParent(pipe, char(1));  // one byte for each claim shown
            }
            tellParent(pipe, WriteCounter::writes());
            tellParent(pipe, static_cast<int>(engine().clock().frameCount() - firstFrame));
        });
        Run run;
        run.killed = child.killed;
        run.shown = std::min(child.told.size(), claimCount);
        if (!run.killed && child.told.size() == claimCount + 2 * sizeof(int)) {
            child.read(claimCount, run.writes);
            child.read(claimCount + sizeof(int), run.frames);
        }
        return run;
    }

    void killInFrame(int frame) {
        struct Killer : Component {
            int left = 0;
            void onUpdate() override {
                if (--left <= 0) raise(SIGKILL);
            }
        };
        Object& o = engine().createObject("Killer");
        engine().keepAcrossScenes(o);
        o.addComponent<Killer>()->left = frame;
    }

    // The saved game after a kill: whole claims only, at least those shown.
    void check(const Run& run, const std::string& when) {
        LogCapture quiet;
        const std::vector<Claim> claims = session();
        const Saved found = savedIn(SettingsStore(file()));
        const bool shownOnly = found == after(claims, run.shown);
        const bool oneMore = run.shown < claims.size() && found == after(claims, run.shown + 1);
        EXPECT_TRUE(shownOnly || oneMore) << when << ": " << run.shown << " claims shown; found " << describe(found)
                                          << "; expected " << describe(after(claims, run.shown));
        if (run.killed) ++kills;
    }

    int kills = 0;
};

TEST_F(ClaimKillTest, AClaimIsNeverPaidTwiceNorLostOnceShown) {
    engine().setService<SettingsStore>(std::make_shared<SettingsStore>(SettingsStore::memoryOnly()));
    fs::copy_file(file(), baseline(), fs::copy_options::overwrite_existing);
    freezeWall();

    const Run whole = runChild(0, 0);
    ASSERT_FALSE(whole.killed);
    const size_t claims = session().size();
    ASSERT_EQ(whole.shown, claims);
    ASSERT_GT(whole.writes, 0);
    check(whole, "run to its end");
    EXPECT_EQ(savedIn(SettingsStore(file())).coins, after(session(), claims).coins);

    for (int n = 1; n <= whole.writes; ++n) {
        const Run cut = runChild(n, 0);
        ASSERT_TRUE(cut.killed) << "write point " << n;
        check(cut, fmt::format("killed at write {} of {}", n, whole.writes));
    }
    std::mt19937 random(17);
    for (int i = 0; i < 60; ++i) {
        const int frame = std::uniform_int_distribution<int>(1, whole.frames)(random);
        const Run cut = runChild(0, frame);
        ASSERT_TRUE(cut.killed) << "frame " << frame;
        check(cut, fmt::format("killed in frame {} of {}", frame, whole.frames));
    }
    EXPECT_GE(kills, 100);
    RecordProperty("write_points", whole.writes);
    RecordProperty("frames", whole.frames);
    RecordProperty("kills", kills);
}

}  // namespace
