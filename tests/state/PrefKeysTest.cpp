// The stored keys: names, defaults on a fresh install, round trips through a
// real store file across app restarts, and the store's absence.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "game/rewards/DateBinary.h"
#include "game/state/PrefKeys.h"
#include "game/state/PrefKeys.h"
#include "game/state/Prefs.h"
#include "tests/platform/LogCapture.h"
#include "tests/state/StateFixture.h"

namespace furrow::test {
namespace {

using namespace furrow::game;

// One row of the default table. The key is held by pointer, so the checks run on the shared key
// object itself, and absent is what get() must return while nothing is stored.
struct IntDefault {
    const IntPref* key;
    const char* name;
    std::int32_t absent;
};

TEST_F(StateTest, FreshInstallReadsEveryIntKeyAsItsDefault) {
    const IntDefault cases[] = {
        {&keys::CurrentMode, "CurrentMode", 0},
        {&keys::SelectedLevel, "SelectedLevel", 0},
        {&keys::TotalLevelsUnlocked, "TotalLevelsUnlocked", 0},
        {&keys::currentSelectedPlayer, "currentSelectedPlayer", 0},
        {&keys::currentPlayerType, "currentPlayerType", 0},
        {&keys::InitialCutScenePlayed, "InitialCutScenePlayed", 0},
        {&keys::JoystickTutorial, "JoystickTutorial", 0},
        {&keys::ComingFromGP, "ComingFromGP", 0},
        {&keys::RateUs, "RateUs", 0},
        {&keys::TotalCoinsEarned, "TotalCoinsEarned", 0},
        {&keys::FirstTimeComing_1, "FirstTimeComing_1", 0},
        {&keys::totalCoins, "totalCoins", 0},
        {&keys::Gems, "Gems", 0},
        {&keys::Coins, "Coins", 0},
        {&keys::MY_REWARD_KEY, "MY_REWARD_KEY", 0},
        {&keys::CurrentRewardIndex, "CurrentRewardIndex", 0},
        {&keys::Graphic_Quality, "Graphic_Quality", 0},
        {&keys::consent, "consent", 0},
        {&keys::Consents, "Consents", 0},
        {&keys::Profile, "Profile", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The name is what the value is stored under, so changing one would leave values already
        // saved by players unread.
        EXPECT_EQ(c.key->name, c.name);
        // With a default of 0, get() alone cannot tell a missing key from a stored 0; present()
        // can.
        EXPECT_FALSE(c.key->present());
        EXPECT_EQ(c.key->get(), c.absent);
    }
    // Mode selection reads the mode with a default of its own.
    EXPECT_EQ(keys::CurrentMode.get(1), 1);
}

TEST_F(StateTest, FreshInstallHasFullVolumesAndNoTimers) {
    for (const FloatPref* vol : {&keys::SFXVol, &keys::MusicVol, &keys::ListnerVol}) {
        SCOPED_TRACE(vol->name);
        EXPECT_FLOAT_EQ(vol->get(), 1.0f);
    }
    EXPECT_EQ(keys::SFXVol.name, "SFXVol");
    EXPECT_EQ(keys::MusicVol.name, "MusicVol");
    EXPECT_EQ(keys::ListnerVol.name, "ListnerVol");
    EXPECT_EQ(keys::LastWatchedTime.name, "LastWatchedTime");
    EXPECT_EQ(keys::LastWatchedTime.get(), "");
    // read() answers with a variant: a time point when the text is a date, a string when it is
    // not. Empty text must land on the string side.
    EXPECT_TRUE(std::holds_alternative<std::string>(dateBinary::read(keys::LastWatchedTime.get()))) << "no win stored";
}

TEST_F(StateTest, RewardsCompletionTimeReadsAsNowUntilWritten) {
    // The clock is pinned because the default is the current time: two reads on a running clock
    // could fall in different seconds and compare unequal.
    Platform::setWallClock([] { return std::int64_t{1798000000}; });
    EXPECT_EQ(keys::RewardsCompletionDateTime.name, "RewardsCompletionDateTime");
    EXPECT_EQ(keys::RewardsCompletionDateTime.get(), Platform::localDateTime());
    // Writing empty text still counts as writing, so the current-time default must not come back.
    keys::RewardsCompletionDateTime.set("");
    EXPECT_EQ(keys::RewardsCompletionDateTime.get(), "") << "an emptied time stays empty";
    keys::RewardsCompletionDateTime.set("2026-12-24 08:30:00");
    EXPECT_EQ(keys::RewardsCompletionDateTime.get(), "2026-12-24 08:30:00");
    // The clock is set through a static call and would outlast this test. The checks above are all
    // EXPECT, which carry on after a failure, so this line is still reached.
    Platform::setWallClock(nullptr);
}

TEST_F(StateTest, ComposedKeysAppendPlainDecimal) {
    // This family puts an underscore before the number; the two below append the digits directly.
    EXPECT_EQ(keys::UnlockedModeType(1).name, "UnlockedModeType_1");
    EXPECT_EQ(keys::UnlockedModeType(4).name, "UnlockedModeType_4");
    EXPECT_EQ(keys::UnlockedPlayer(0).name, "UnlockedPlayer0");
    EXPECT_EQ(keys::UnlockedPlayer(12).name, "UnlockedPlayer12");
    EXPECT_EQ(keys::TotalLevelsUnlockedMode(1).name, "TotalLevelsUnlockedMode1");
    EXPECT_EQ(keys::TotalLevelsUnlockedMode(2).name, "TotalLevelsUnlockedMode2");
    EXPECT_EQ(keys::TotalLevelsUnlockedMode(3).name, "TotalLevelsUnlockedMode3");
    // Mode 4 gets no suffix and so shares its name, and its stored value, with
    // keys::TotalLevelsUnlocked.
    EXPECT_EQ(keys::TotalLevelsUnlockedMode(4).name, "TotalLevelsUnlocked") << "the level-model controller's key";
    EXPECT_EQ(keys::UnlockedPlayer(3).get(), 0);
}

TEST_F(StateTest, ValuesSurviveAnAppRestart) {
    // Keys are held by value here because the composed ones are temporaries; pointers to them
    // would dangle.
    const std::pair<IntPref, std::int32_t> ints[] = {
        {keys::CurrentMode, 3},
        {keys::SelectedLevel, 7},
        {keys::currentSelectedPlayer, 2},
        {keys::TotalCoinsEarned, 123456},
        {keys::UnlockedModeType(2), 1},
        {keys::UnlockedPlayer(3), 1},
        {keys::TotalLevelsUnlockedMode(4), 9},
        {keys::Coins, std::numeric_limits<std::int32_t>::max()},
        {keys::MY_REWARD_KEY, -5},
        {keys::Profile, 0},
    };
    for (const auto& [key, value] : ints) key.set(value);
    keys::SFXVol.set(0.25f);
    keys::MusicVol.set(0.0f);
    keys::RewardsCompletionDateTime.set("2026-12-23 01:02:03");
    // The moment carries a fraction of 123456 microseconds, so a format that kept only whole
    // seconds or milliseconds would fail the comparison at the end.
    const WallClock::TimePoint won{std::chrono::microseconds(1'798'000'000'123'456)};
    keys::LastWatchedTime.set(dateBinary::write(won));
    // Overwrites the -5 written by the loop, which is why the loop after the restart skips this
    // key's value and checks only its presence.
    keys::MY_REWARD_KEY.set(40);
    Prefs::save();

    // The old engine and store are destroyed and a new store opens the same file, so the reads
    // below cannot be served from the earlier run's memory.
    restartApp();
    for (const auto& [key, value] : ints) {
        SCOPED_TRACE(key.name);
        // This matters most for Profile, whose stored 0 equals its default and would pass the
        // value check even if the write had been lost.
        EXPECT_TRUE(key.present());
        if (key.name != "MY_REWARD_KEY") {
            EXPECT_EQ(key.get(), value);
        }
    }
    EXPECT_EQ(keys::MY_REWARD_KEY.get(), 40) << "the later write wins";
    EXPECT_FLOAT_EQ(keys::SFXVol.get(), 0.25f);
    EXPECT_FLOAT_EQ(keys::MusicVol.get(), 0.0f) << "a stored 0 is not the default";
    EXPECT_FLOAT_EQ(keys::ListnerVol.get(), 1.0f);
    EXPECT_EQ(keys::RewardsCompletionDateTime.get(), "2026-12-23 01:02:03");
    const auto back = dateBinary::read(keys::LastWatchedTime.get());
    // ASSERT stops the test here, since std::get on the wrong alternative would throw.
    ASSERT_TRUE(std::holds_alternative<WallClock::TimePoint>(back));
    EXPECT_EQ(std::get<WallClock::TimePoint>(back), won) << "64-bit moments are kept whole";
}

TEST_F(StateTest, InitialCutSceneFlagCountsByPresenceEvenWhenZero) {
    EXPECT_FALSE(keys::InitialCutScenePlayed.present());
    // Writes the value that get() already returned by default, so only presence can change.
    keys::InitialCutScenePlayed.set(0);
    EXPECT_TRUE(keys::InitialCutScenePlayed.present());
    restartApp();
    EXPECT_TRUE(keys::InitialCutScenePlayed.present());
}

// The spin wheel's win time in the 64-bit local date form: what is written
// reads back to the same tick, and any other text is no date at all.
TEST_F(StateTest, DamagedSpinWheelTimeIsNoDate) {
    // Covers empty text, letters, trailing and leading extras, and a 23-digit number too large for
    // 64 bits. The last three do fit in 64 bits, so being a readable number is not enough to be a
    // date.
    for (const char* text : {"", "abc", "12x", " 12", "99999999999999999999999", "638412345678901234",
                             "5248639969531469678", "-1"}) {
        SCOPED_TRACE(text);
        keys::LastWatchedTime.set(text);
        EXPECT_TRUE(std::holds_alternative<std::string>(dateBinary::read(keys::LastWatchedTime.get())));
    }
    // A moment 42 microseconds before the clock's epoch, to show that negative counts make the
    // round trip too.
    const WallClock::TimePoint moment{std::chrono::microseconds(-42)};
    keys::LastWatchedTime.set(dateBinary::write(moment));
    EXPECT_EQ(std::get<WallClock::TimePoint>(dateBinary::read(keys::LastWatchedTime.get())), moment);
    keys::LastWatchedTime.set("");
    EXPECT_EQ(keys::LastWatchedTime.get(), "");
    // Emptying the text does not remove the key: it reads like a fresh install but still counts as
    // present.
    EXPECT_TRUE(keys::LastWatchedTime.present());
}

TEST_F(StateTest, ValueOfAnotherTypeReadsAsTheDefault) {
    // Written straight to the store, because the typed key could only write a float under this
    // name.
    store().setString("SFXVol", "loud");
    EXPECT_FLOAT_EQ(keys::SFXVol.get(), 1.0f);
    store().setFloat("SelectedLevel", 2.5f);
    // The stored 2.5 is not cut down to 2; a mismatched type gives the default.
    EXPECT_EQ(keys::SelectedLevel.get(), 0);
}

// A plain TEST, without the fixture, so no settings store is set up beforehand.
TEST(PrefsWithoutStore, KeepsWritesForTheRunInMemoryAndSaysSo) {
    LogCapture log;
    {
        Engine engine;
        EXPECT_EQ(engine.service<SettingsStore>(), nullptr);
        // The first use of a key is what brings a store into being: the service is null just
        // before and non-null at the check below.
        keys::SelectedLevel.set(4);
        EXPECT_EQ(keys::SelectedLevel.get(), 4);
        keys::MusicVol.set(0.5f);
        EXPECT_FLOAT_EQ(keys::MusicVol.get(), 0.5f);
        ASSERT_NE(engine.service<SettingsStore>(), nullptr);
        EXPECT_FALSE(engine.service<SettingsStore>()->isPersistent());
        // Two writes and two reads went through the keys, yet one error is logged.
        EXPECT_EQ(log.errors().size(), 1u) << "reported once, not on every call";
    }
    // With no engine at all, reads give their defaults and writes go nowhere.
    keys::SelectedLevel.set(9);
    // The 4 written earlier is gone as well, since it lived only in the memory of the engine
    // destroyed above.
    EXPECT_EQ(keys::SelectedLevel.get(), 0);
    EXPECT_FALSE(keys::SelectedLevel.present());
    // Saving with no engine must simply return.
    Prefs::save();
}

}  // namespace
}  // namespace furrow::test
