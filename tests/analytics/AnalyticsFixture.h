#pragma once
// The real game headless with its analytics SDK, started the way a player
// starts it (the splash), with the SDK's settings of the test's choosing,
// and the events the SDK kept read back from the spool in the data folder.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/SceneManager.h"
#include "game/analytics/FbAnalytics.h"
#include "kits/analytics/AnalyticsSdk.h"
#include "tests/game/GameplayFixture.h"

namespace furrow::test {

class AnalyticsTest : public GameplayTest {
public:
    void SetUp() override {}  // each test starts the game itself, with its settings

    // Starts the game at the splash. `settings`: the SDK's (nothing: no SDK
    // on the device). `accepted`: the privacy policy was accepted on an
    // earlier start.
    void start(std::optional<std::string> settings = std::string(), bool accepted = true) {
        game::Game_Controller::unloadForTests();
        RuntimeOptions options;
        options.dataDir = dir.path().string();
        options.analytics = std::move(settings);
        runtime = std::make_unique<Runtime>(options, out);
        ASSERT_TRUE(runtime->start());
        if (accepted) game::keys::consent.set(1);
    }
    // Runs real time until the client has started (at most `limit` seconds).
    void untilStarted(double limit = 2.0) {
        for (double t = 0; t < limit && !(client() && client()->InitSuccessful()); t += 1.0 / 60) advanceReal(1.0 / 60);
        ASSERT_TRUE(client() && client()->InitSuccessful()) << "the analytics client did not start";
    }
    // Runs frames until the next scene has started (at most `limit` seconds of game time).
    void untilNextScene(double limit = 10.0) {
        const auto before = engine().scenes().switches();
        for (double t = 0; t < limit && engine().scenes().switches() == before; t += 0.1) advance(0.1);
        ASSERT_NE(engine().scenes().switches(), before) << "no scene started";
        advance(0.1);
    }

    game::FbAnalytics* client() { return game::FbAnalytics::HasInstance() ? game::FbAnalytics::Instance() : nullptr; }
    kits::analytics::AnalyticsSdk* sdk() { return kits::analytics::AnalyticsSdk::of(engine()); }
    // The names of the events kept, oldest first.
    std::vector<std::string> kept() const {
        std::vector<std::string> names;
        for (const auto& e : kits::analytics::EventSpool::read(dir.path()).events) names.push_back(e.name);
        return names;
    }
    // The names kept after the first `n`.
    std::vector<std::string> keptSince(size_t n) const {
        auto all = kept();
        all.erase(all.begin(), all.begin() + static_cast<long>(std::min(n, all.size())));
        return all;
    }
    std::string eventLog() const { return readFile(dir / "EventLog.txt"); }
    bool loggedError(const std::string& text) {
        for (const std::string& e : logs.errors())
            if (e.find(text) != std::string::npos) return true;
        return false;
    }
};

}  // namespace furrow::test
