// The rewards kit on its own, without the game: the shared instances found
// through the service rule, and prizes announced to listeners only while
// they live.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/platform/WallClock.h"
#include "engine/settings/SettingsStore.h"
#include "kits/rewards/DailyRewards.h"
#include "kits/rewards/TimedRewards.h"
#include "tests/platform/LogCapture.h"

using namespace furrow;
using namespace furrow::kits;

namespace {

// Runs the daily and timed rewards components on a bare engine with a memory-only settings store
// and a fixed clock. The fixture installs both before instance() adds any component, so no test
// reads real time or the player's saved state. One test follows shared() past the destruction of
// the first instance. The other connects Listener objects to both prizeClaimed signals, destroys
// one of them, claims prizes and reads what arrived from heard.
class Listener : public Component {
public:
    std::vector<int> heard;
    void hear(int i) { heard.push_back(i); }
};

class RewardsKitTest : public ::testing::Test {
protected:
    RewardsKitTest() {
        engine.setService<SettingsStore>(std::make_shared<SettingsStore>(SettingsStore::memoryOnly()));
        // Hour 9 of day 20000 from the clock's epoch; a day that never turns lets the second claim
        // be refused whenever the test runs.
        WallClock::setSource([] { return WallClock::TimePoint(std::chrono::hours(24 * 20000 + 9)); });
        WallClock::setUtcOffset(std::chrono::seconds(0));
    }
    // The source is set through static calls and would outlive the fixture, so the fixed time
    // would leak into later tests.
    ~RewardsKitTest() override { WallClock::reset(); }

    template <class T>
    T& instance(const char* name) {
        T* t = engine.createObject(name).addComponent<T>();
        // Two entries, because the timed test expects entry 1 to be next once entry 0 is paid.
        t->rewards = {{"Coins", 10, {}}, {"Coins", 20, {}}};
        return *t;
    }

    Engine engine;
    test::LogCapture logs;
};

TEST_F(RewardsKitTest, TheFirstInstanceIsTheSharedOneUntilItGoes) {
    DailyRewards& first = instance<DailyRewards>("Daily");
    DailyRewards& second = instance<DailyRewards>("AnotherDaily");
    EXPECT_EQ(DailyRewards::shared(), &first);
    EXPECT_FALSE(logs.errors().empty()) << "the second one is told it is not in service";
    engine.destroy(first.object());
    engine.runFrames(1);
    EXPECT_EQ(DailyRewards::shared(), nullptr) << "a destroyed instance is no service";
    (void)second;
}

// A listener whose object is gone hears no more prizes; one that lives hears
// the day or the entry claimed.
TEST_F(RewardsKitTest, PrizesReachOnlyListenersThatLive) {
    DailyRewards& daily = instance<DailyRewards>("Daily");
    TimedRewards& timed = instance<TimedRewards>("Timed");
    Listener* stays = engine.createObject("Stays").addComponent<Listener>();
    Listener* goes = engine.createObject("Goes").addComponent<Listener>();
    for (Listener* l : {stays, goes}) {
        daily.prizeClaimed.connect(*l, &Listener::hear);
        timed.prizeClaimed.connect(*l, &Listener::hear);
    }
    engine.destroy(goes->object());
    engine.runFrames(1);
    ASSERT_TRUE(daily.ClaimPrize());
    EXPECT_FALSE(daily.ClaimPrize()) << "one a day";
    ASSERT_TRUE(timed.ClaimPrize());
    // One 0 is the day and the other the timed entry. The refused claim adds nothing, and goes
    // must not be read any more, as its object is destroyed.
    EXPECT_EQ(stays->heard, (std::vector<int>{0, 0}));
    EXPECT_EQ(timed.state().entry, 1) << "the next claim pays the next entry";
    EXPECT_EQ(timed.state().secondsLeft, 30 * 60);
}

}  // namespace
