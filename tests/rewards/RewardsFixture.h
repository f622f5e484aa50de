#pragma once
// The main menu with its rewards, run headless from a fresh install on a
// wall clock of the test's own: it starts on 10 March 2027 at 11:00 local
// time (an hour east of Greenwich), runs with the simulated clock, and jumps
// when a test moves it (later(...)), as the phone's clock would.
#include <chrono>
#include <string>

#include "engine/platform/WallClock.h"
#include "engine/ui/Controls.h"
#include "game/state/GameData.h"
#include "tests/frontend/FrontEndFixture.h"

namespace furrow::test {

class RewardsTest : public FrontEndTest {
public:
    static constexpr std::chrono::seconds kZone{3600};
    static WallClock::TimePoint start() {
        using namespace std::chrono;
        return sys_days(year_month_day{year(2027), month(3), day(10)}) + hours(10);
    }

    void SetUp() override {
        game::GameData::unloadForTests();
        WallClock::setUtcOffset(kZone);
        WallClock::setSource([this] { return start() + simulated(); });
        FrontEndTest::SetUp();
    }
    void TearDown() override {
        FrontEndTest::TearDown();
        WallClock::reset();
        game::GameData::unloadForTests();
    }

    // The wall clock stands still from now on, on the whole second (until
    // moved with later()), so the frames a screen takes to open leave it
    // where it is and stored times read back exactly.
    void freezeWall() {
        const auto t = std::chrono::floor<std::chrono::seconds>(WallClock::now()) - WallClock::shifted();
        WallClock::setSource([t] { return t; });
    }
    // The phone's clock moves on (or back) by `by` at once.
    void later(WallClock::Duration by) { WallClock::shift(by); }
    WallClock::TimePoint now() const { return WallClock::now(); }

    // The game closed and opened again on the same data folder (the wall
    // clock carries on from where it was).
    void restart() {
        later(simulated());
        runtime.reset();
        game::GameData::unloadForTests();
        game::Game_Controller::unloadForTests();
        RuntimeOptions options;
        options.dataDir = dir.path().string();
        runtime = std::make_unique<Runtime>(options, out);
        ASSERT_TRUE(runtime->start());
    }

    void menu() { open("MainMenu"); }
    void click(const std::string& path) { run("click " + path); }
    int coins() { return game::keys::TotalCoinsEarned.get(); }
    bool interactable(const std::string& path) {
        auto* b = get<ui::Button>(path);
        return b && b->isInteractable();
    }
    // A log line of any level, since the last look, that contains `text`.
    bool logged(const std::string& text) {
        bool found = false;
        for (const LogRecord& r : Log::since(cursor_)) found = found || r.text.find(text) != std::string::npos;
        return found;
    }

private:
    std::uint64_t cursor_ = Log::latest();
    WallClock::Duration simulated() const {
        if (!runtime) return WallClock::Duration(0);
        return std::chrono::round<WallClock::Duration>(std::chrono::duration<double>(runtime->engine().clock().realTime()));
    }
};

}  // namespace furrow::test
