#pragma once
// The real game headless with its analytics SDK, started the way a player
// starts it (the splash), with the SDK's settings of the test's choosing,
// and the events the SDK kept read back from the spool in the data folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/Runtime.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/script/Scenario.h"
#include "game/analytics/FbAnalytics.h"
#include "game/state/Game_Controller.h"
#include "game/state/PrefKeys.h"
#include "kits/analytics/AnalyticsSdk.h"
#include "tests/platform/LogCapture.h"
#include "tests/platform/TempDir.h"

namespace furrow::test {

class AnalyticsTest : public ::testing::Test {
public:
    void TearDown() override {
        runtime.reset();
        game::Game_Controller::unloadForTests();
    }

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

    Engine& engine() { return runtime->engine(); }
    void run(const std::string& script) {
        auto r = runtime->scenario().run(script, "test");
        ASSERT_TRUE(r.ok) << r.error;
    }
    void advance(double s) { engine().advance(s); }
    void advanceReal(double s) { engine().advance(s, /*realTime=*/true); }
    bool active(const std::string& path) {
        Object* o = engine().find(path);
        return o && o->activeInHierarchy();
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
    // The kept events after the login, the first `n` dropped.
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

    TempDir dir;
    LogCapture logs;
    std::ostringstream out;
    std::unique_ptr<Runtime> runtime;
};

}  // namespace furrow::test
