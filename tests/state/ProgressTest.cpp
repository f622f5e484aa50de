// Progress rules: what a fresh install can play, the unlock-by-one rule per
// mode key, the level wrap, tractors, the cut-scene flag and the rewarded
// interstitial tally.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "game/state/PrefKeys.h"
#include "game/state/Progress.h"
#include "game/state/StoreScriptHandler.h"
#include "tests/state/StateFixture.h"

namespace furrow::test {
namespace {

using namespace furrow::game;

// Runs the progress rules over stored keys and checks both what the functions return and what they
// leave in the store. Level functions take the name of a progress key as text, so one rule serves
// several modes. Gameplay gets that name from the Game_Controller hub, which prefers the key a
// level screen has set and otherwise derives one from the current mode. The fixture unloads the
// hub and opens a fresh store for each test, so neither carries over. The stored number is the
// highest open level index, counted from 0, and not a number of levels.
const std::string kMode1 = "TotalLevelsUnlockedMode1";
const std::string kMode2 = "TotalLevelsUnlockedMode2";

TEST_F(StateTest, FreshInstallOpensOnlyTheFirstLevelOfModeOneAndTractorZero) {
    // What the mode selection and the vehicle store create when they first open.
    progress::openFirstMode();
    progress::ownFirstTractor();

    EXPECT_TRUE(progress::isModeUnlocked(1));
    for (int mode = 2; mode <= 4; ++mode) EXPECT_FALSE(progress::isModeUnlocked(mode)) << mode;
    // A progress of 0, which is also what an absent key reads as, already means that level 0 is
    // open.
    EXPECT_TRUE(progress::isLevelUnlocked(kMode1, 0));
    EXPECT_FALSE(progress::isLevelUnlocked(kMode1, 1));
    EXPECT_TRUE(progress::isTractorOwned(0));
    for (int t = 1; t <= 3; ++t) EXPECT_FALSE(progress::isTractorOwned(t)) << t;

    auto& walletObject = engine->createObject("Wallet");
    auto* wallet = walletObject.addComponent<StoreScriptHandler>();
    EXPECT_EQ(wallet->getTotalEarnedCoins(), 0);
    EXPECT_FLOAT_EQ(keys::SFXVol.get(), 1.0f);
    EXPECT_FLOAT_EQ(keys::MusicVol.get(), 1.0f);
}

TEST_F(StateTest, FirstModeAndTractorAreCreatedOnlyWhenMissing) {
    // The two start-up calls guard differently, the mode by the key's presence and the tractor by
    // its value. From a stored 0, the mode stays at 0 and the tractor goes to 1.
    keys::UnlockedModeType(1).set(0);
    progress::openFirstMode();
    EXPECT_EQ(keys::UnlockedModeType(1).get(), 0) << "mode 1 is created as open only when its key is absent";

    keys::UnlockedPlayer(0).set(0);
    progress::ownFirstTractor();
    EXPECT_EQ(keys::UnlockedPlayer(0).get(), 1) << "tractor 0 is given whenever it reads 0";
}

TEST_F(StateTest, ModesAndTractorsOpenOnlyWithOne) {
    progress::unlockMode(3);
    progress::ownTractor(2);
    EXPECT_TRUE(progress::isModeUnlocked(3));
    EXPECT_TRUE(progress::isTractorOwned(2));
    keys::UnlockedModeType(4).set(2);
    EXPECT_FALSE(progress::isModeUnlocked(4)) << "anything but 1 is locked";
    restartApp();
    EXPECT_TRUE(progress::isModeUnlocked(3));
    EXPECT_TRUE(progress::isTractorOwned(2));
}

// stored is the progress before the call, played the index just finished, and expected the value
// both returned and stored. With levelCount 7 the highest progress is 6.
struct UnlockCase {
    int stored, played, levelCount, expected;
};

TEST_F(StateTest, CompletingALevelUnlocksByOneOnlyAtTheFrontier) {
    // Progress rises only when the played index equals the stored one and a next level exists. {5,
    // 5, 7} stores 6, since 6 is below 7; {6, 6, 7} stays, since 7 is not; {0, 1, 5} stays, since
    // 1 is not the stored 0.
    const UnlockCase cases[] = {
        {5, 3, 10, 5},  // replaying an earlier level opens nothing
        {5, 5, 7, 6},   // the highest unlocked level opens the next
        {6, 6, 7, 6},   // the last level never raises the key
        {0, 0, 1, 0},   // a mode with one level
        {0, 0, 2, 1},
        {0, 1, 5, 0},   // a level beyond the frontier (not a state the menus produce)
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stored << " " << c.played << " " << c.levelCount);
        // The cases share one key, so each sets its own starting progress first.
        keys::levelProgress(kMode1).set(c.stored);
        EXPECT_EQ(progress::unlockAfterPlaying(kMode1, c.played, c.levelCount), c.expected);
        EXPECT_EQ(keys::levelProgress(kMode1).get(), c.expected);
    }
}

TEST_F(StateTest, RepeatedCompletionsClimbOneLevelAtATime) {
    // Each pass builds on the progress the one before stored: levels 0, 1 and 2 raise it to 1, 2
    // and 3, and level 3, the last of four, leaves it at 3.
    for (int level = 0; level < 4; ++level) EXPECT_EQ(progress::unlockAfterPlaying(kMode1, level, 4), std::min(level + 1, 3));
    EXPECT_EQ(progress::unlockAfterPlaying(kMode1, 3, 4), 3);
    EXPECT_EQ(keys::levelProgress(kMode2).get(), 0) << "other modes keep their own progress";
}

TEST_F(StateTest, GameplayUsesTheKeyOfTheLevelScreenShownLast) {
    Game_Controller* hub = Game_Controller::Instance();
    // The player looks at mode 1's levels, backs out, and opens mode 2's.
    hub->totalUnlockedLevelsPref = kMode1;
    hub->totalUnlockedLevelsPref = kMode2;

    progress::unlockAfterPlaying(hub->levelProgressKey(), 0, 10);
    EXPECT_EQ(keys::levelProgress(kMode2).get(), 1);
    // Presence is checked instead of the value, since a 0 written to the wrong key would otherwise
    // go unseen.
    EXPECT_FALSE(keys::levelProgress(kMode1).present());
}

TEST_F(StateTest, WithoutALevelScreenProgressGoesToTheCurrentModesKey) {
    Game_Controller* hub = Game_Controller::Instance();
    // The rest tests the fallback, which applies only while this name is empty, so the test stops
    // here if the hub still holds one.
    ASSERT_TRUE(hub->totalUnlockedLevelsPref.empty());
    EXPECT_EQ(hub->levelProgressKey(), kMode1);
    hub->Mode = ModeType::Mode_4;
    EXPECT_EQ(hub->levelProgressKey(), "TotalLevelsUnlocked") << "mode 4 shares the level-model controller's key";
    progress::unlockAfterPlaying(hub->levelProgressKey(), 0, 3);
    EXPECT_FALSE(store().hasKey("")) << "nothing is ever stored under an empty name";
    EXPECT_EQ(keys::TotalLevelsUnlockedMode(4).get(), 1);
}

// Unlike unlockAfterPlaying, this takes no played level: it raises the progress by one and returns
// whether it could. With 5 levels, 2 goes to 3 and then 4, and the third call is refused because 4
// is the last index.
TEST_F(StateTest, UnlockVideoOpensOneMoreLevelButNotPastTheLast) {
    keys::levelProgress(kMode1).set(2);
    EXPECT_TRUE(progress::unlockOneMoreLevel(kMode1, 5));
    EXPECT_EQ(progress::highestUnlockedLevel(kMode1), 3);
    EXPECT_TRUE(progress::isLevelUnlocked(kMode1, 3));
    EXPECT_FALSE(progress::isLevelUnlocked(kMode1, 4));
    EXPECT_TRUE(progress::unlockOneMoreLevel(kMode1, 5));
    EXPECT_FALSE(progress::unlockOneMoreLevel(kMode1, 5)) << "every level is already open";
    EXPECT_EQ(progress::highestUnlockedLevel(kMode1), 4);
}

TEST_F(StateTest, NextLevelWrapsToTheFirstAfterTheLast) {
    // Each row is selected, count, next, with next equal to (selected + 1) modulo count: {4, 5}
    // gives 5 mod 5 = 0, and a mode with one level leads back to itself.
    const std::array<std::array<int, 3>, 4> cases{{{0, 5, 1}, {3, 5, 4}, {4, 5, 0}, {0, 1, 0}}};
    for (const auto& [selected, count, next] : cases) EXPECT_EQ(progress::nextLevelIndex(selected, count), next);
}

TEST_F(StateTest, CutSceneFlagUsesTheNameTheHubHolds) {
    EXPECT_FALSE(progress::initialCutScenePlayed());
    keys::InitialCutScenePlayed.set(0);
    EXPECT_TRUE(progress::initialCutScenePlayed()) << "presence counts, not the value";

    // Changing the name in the hub points the flag at another stored entry, so the scene counts as
    // unseen although InitialCutScenePlayed is still in the store.
    Game_Controller::Instance()->initailCutScenPref = "IntroSeen";
    EXPECT_FALSE(progress::initialCutScenePlayed());
    progress::markInitialCutScenePlayed();
    EXPECT_EQ(store().getInt("IntroSeen"), 1);
}

TEST_F(StateTest, JoystickHintIsNeverSwitchedOffByTheGame) {
    EXPECT_EQ(keys::JoystickTutorial.get(), 0);
    progress::unlockAfterPlaying(kMode1, 0, 3);
    progress::markInitialCutScenePlayed();
    // Asking for absence is stricter than reading the value: a 0 written by either call above
    // would still read as 0.
    EXPECT_FALSE(keys::JoystickTutorial.present());
}

TEST_F(StateTest, RewardedInterstitialPaysByLevelParity) {
    // The rows fit this order of checks: an even level pays 750, an odd multiple of 3 pays 1000,
    // and the other odd levels pay 500. Level 0 is a multiple of 3 too, yet it pays as an even
    // one.
    const std::array<std::pair<int, int>, 7> cases{{{0, 750}, {2, 750}, {3, 1000}, {5, 500}, {1, 500}, {9, 1000}, {15, 1000}}};
    for (const auto& [level, coins] : cases) EXPECT_EQ(progress::rewardedInterstitialCoins(level), coins) << level;

    // The paying call takes its level from SelectedLevel and adds to the Coins key: 750 + 1000 +
    // 500 = 2250.
    keys::SelectedLevel.set(4);
    EXPECT_EQ(progress::addRewardedInterstitialCoins(), 750);
    keys::SelectedLevel.set(3);
    EXPECT_EQ(progress::addRewardedInterstitialCoins(), 1000);
    keys::SelectedLevel.set(5);
    EXPECT_EQ(progress::addRewardedInterstitialCoins(), 500);
    EXPECT_EQ(keys::Coins.get(), 2250);
    EXPECT_EQ(keys::TotalCoinsEarned.get(), 0) << "that tally is not the wallet";
}

}  // namespace
}  // namespace furrow::test
