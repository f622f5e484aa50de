// Delayed calls, value tweens and the tween component on simulated clocks:
// real-clock timings hold while the game clock stands still.
#include "kits/tween/Tween.h"
#include "kits/tween/TweenAnimation.h"

#include "engine/core/TypeRegistry.h"
#include "engine/scene/SceneLoader.h"
#include "tests/platform/LogCapture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <vector>

namespace furrow::kits {
namespace {

// Runs tweens, delayed calls and TweenAnimation components on an Engine stepped by hand, so that a
// due time can be checked to the frame. The fixture installs a TweenSystem into its engine; the
// tests start work through the static Tween functions or through a component's play(). They then
// let real seconds pass with passReal, in steps of kFrame, and the base speed of the engine's
// clock decides how much game time goes by meanwhile. Many checks come in pairs, one frame before
// the due time and on it.
constexpr double kFrame = 0.02;  // frames that add up exactly to the timings below

class TweenTest : public ::testing::Test {
protected:
    // The system has to be installed before a test calls a Tween function: without one nothing
    // starts and an error is logged, as TweenWithoutSystem shows.
    void SetUp() override { tweens = &TweenSystem::install(engine); }
    // The seconds are real ones, so at base speed zero real-clock tweens still advance while
    // game-clock ones stand still. For example 0.5 runs 25 frames of 0.02.
    void passReal(double seconds) { engine.advance(seconds, true, kFrame); }

    Engine engine;
    TweenSystem* tweens = nullptr;
};

TEST_F(TweenTest, DelayedCallsRunOnTheRealClockWhateverTheGameSpeed) {
    // One engine serves the three speeds, so a call left over from one pass would run into the
    // next.
    for (float speed : {1.0f, 0.01f, 0.0f}) {
        SCOPED_TRACE(speed);
        engine.clock().setBaseSpeed(speed);
        int calls = 0;
        // The callback holds a reference to this pass's own counter, so it must have run before
        // the pass ends.
        const TweenHandle h = Tween::delayedCall(0.5f, [&] { ++calls; });
        EXPECT_TRUE(h.running());
        // 24 frames, one short of the 0.5 due; the single frame after it reaches the time exactly.
        passReal(0.48);
        EXPECT_EQ(calls, 0);
        passReal(0.02);
        EXPECT_EQ(calls, 1);
        EXPECT_FALSE(h.running());
        passReal(1.0);
        EXPECT_EQ(calls, 1) << "once only";
    }
}

TEST_F(TweenTest, GameClockDelayedCallsFreezeAtSpeedZero) {
    engine.clock().setBaseSpeed(0.0f);
    int calls = 0;
    Tween::delayedCall(0.2f, [&] { ++calls; }, TweenClock::Game);
    // A whole real second at speed zero adds nothing to the game clock, so the 0.2 is still
    // entirely ahead.
    passReal(1.0);
    EXPECT_EQ(calls, 0);
    engine.clock().setBaseSpeed(0.5f);
    // At half speed 0.38 real seconds give 0.19 of game time, just under the 0.2 due.
    passReal(0.38);
    EXPECT_EQ(calls, 0);
    passReal(0.02);  // 0.4 s real at half speed: 0.2 s of game time
    EXPECT_EQ(calls, 1);
}

TEST_F(TweenTest, CancelledAndOrphanedCallsNeverRun) {
    int calls = 0;
    const TweenHandle cancelled = Tween::delayedCall(0.1f, [&] { ++calls; });
    Object& owner = engine.createObject("Panel");
    // The last argument ties the call to an owner, and destroying that object drops the call. The
    // clock is written out to reach that parameter.
    Tween::delayedCall(0.1f, [&] { ++calls; }, TweenClock::Real, Ref<Object>(owner));
    cancelled.cancel();
    EXPECT_FALSE(cancelled.running());
    engine.destroy(owner);
    passReal(0.5);
    EXPECT_EQ(calls, 0);
    // The count shows that both calls have left the system, not merely that their callbacks stayed
    // silent.
    EXPECT_EQ(tweens->running(), 0u);
}

TEST_F(TweenTest, ACallStartedInsideAFrameCountsFromTheNextOne) {
    // A component starting a call from its update, before the tweens' point
    // of the frame: that frame's time passed before the call existed.
    struct Starter : Component {
        // Set from outside right after the component is added, before the first frame runs
        // onUpdate.
        int* calls = nullptr;
        // Without this flag each update would start another call and the count would pass one.
        bool started = false;
        void onUpdate() override {
            if (started) return;
            started = true;
            // The pointer is captured by value, so the callback does not reach back into the
            // component when it runs.
            Tween::delayedCall(0.1f, [c = calls] { ++*c; });
        }
    };
    int calls = 0;
    engine.createObject("Starter").addComponent<Starter>()->calls = &calls;
    passReal(0.1);  // started in the first of these five frames: four count
    EXPECT_EQ(calls, 0);
    // The sixth frame is the fifth one counted: 5 x 0.02 = 0.1.
    passReal(0.02);
    EXPECT_EQ(calls, 1);
    // One started from a completion callback, after the tweens' point, counts from the next frame.
    int chained = 0;
    Tween::delayedCall(0.1f, [&] { Tween::delayedCall(0.1f, [&] { ++chained; }); });
    // Nine frames: the outer call runs on the fifth, which leaves four, or 0.08, for the inner
    // one. The tenth completes its 0.1.
    passReal(0.18);
    EXPECT_EQ(chained, 0);
    passReal(0.02);
    EXPECT_EQ(chained, 1);
}

TEST_F(TweenTest, FillRunsFromToOverRealSecondsThenCompletes) {
    engine.clock().setBaseSpeed(0.0f);  // the revive ring fills over a stopped game
    std::vector<float> fills;
    int done = 0;
    Tween::fill(0.0f, 1.0f, 5.0f, [&](float f) { fills.push_back(f); }, [&] { ++done; });
    // The setter has run once inside fill itself, before any frame, so a ring never shows an old
    // value first.
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills.back(), 0.0f) << "the start value at once";
    passReal(2.5);
    EXPECT_NEAR(fills.back(), 0.5f, 1e-4);
    EXPECT_EQ(done, 0);
    passReal(2.5);
    // The last value must be the target exactly, while the halfway one is compared with a
    // tolerance.
    EXPECT_EQ(fills.back(), 1.0f);
    EXPECT_EQ(done, 1);
    const size_t count = fills.size();
    passReal(1.0);
    EXPECT_EQ(fills.size(), count) << "nothing after the end";
}

TEST_F(TweenTest, EasingShapesTheValueButKeepsTheEnds) {
    struct Case {
        Ease ease;
        float atHalf;
    };
    for (const Case c : {Case{Ease::Linear, 0.5f}, Case{Ease::QuadIn, 0.25f}, Case{Ease::QuadOut, 0.75f},
                         Case{Ease::QuadInOut, 0.5f}, Case{Ease::CubicIn, 0.125f}}) {
        SCOPED_TRACE(static_cast<int>(c.ease));
        // Lies outside 10 to 20, so a setter that did not run cannot pass for a result.
        float v = -1.0f;
        Tween::value({10.0f, 20.0f, 1.0f, c.ease, TweenClock::Real, {}}, [&](float x) { v = x; });
        passReal(0.5);
        // The curve scales the distance, not the start: QuadIn at half time gives 10 + 10 x 0.25 =
        // 12.5.
        EXPECT_NEAR(v, 10.0f + 10.0f * c.atHalf, 1e-3);
        passReal(0.5);
        EXPECT_EQ(v, 20.0f);
    }
    // Walks the enum by number, so the eases must stay consecutive from zero and the bound must
    // move if one is added after BounceOut.
    for (int e = 0; e <= static_cast<int>(Ease::BounceOut); ++e) {
        EXPECT_NEAR(ease(static_cast<Ease>(e), 0.0f), 0.0f, 1e-5) << e;
        EXPECT_NEAR(ease(static_cast<Ease>(e), 1.0f), 1.0f, 1e-5) << e;
    }
}

// A plain TEST, because the fixture would install the very system that has to be absent here.
TEST(TweenWithoutSystem, NothingRunsAndAnErrorSaysWhy) {
    Engine engine;
    test::LogCapture log;
    int calls = 0;
    // With no delay the call would be due at the first chance, so three frames are ample to show
    // that it was not kept.
    const TweenHandle h = Tween::delayedCall(0.0f, [&] { ++calls; });
    EXPECT_FALSE(h.running());
    engine.runFrames(3);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(log.errors().size(), 1u);
}

TEST_F(TweenTest, CancelAllStopsEverything) {
    int calls = 0;
    float v = 0.0f;
    Tween::delayedCall(0.1f, [&] { ++calls; });
    // The start value is 0, the same as v, so the setter's immediate first call leaves v unchanged
    // and a later frame would show up as a larger number.
    Tween::value({0.0f, 1.0f, 0.1f, Ease::Linear, TweenClock::Real, {}}, [&](float x) { v = x; }, [&] { ++calls; });
    EXPECT_EQ(tweens->running(), 2u);
    tweens->cancelAll();
    passReal(0.5);
    // Cancelling does not count as completing: the tween's completion callback shares this counter
    // and must not run either.
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(v, 0.0f);
}

class TweenAnimationTest : public TweenTest {
protected:
    // Builds a stopped animation from 0 to 10 over one linear second, so y is ten times the
    // seconds played. A loopCount of -1 sets no limit on a looping animation. The reference is
    // good until the object is destroyed.
    TweenAnimation& makeAnimation(TweenAnimation::Kind kind, TweenAnimation::Loop loop, int loopCount = -1) {
        Object& o = engine.createObject("Arrow");
        auto* a = o.addComponent<TweenAnimation>();
        a->kind = kind;
        a->from = {0, 0, 0};
        a->to = {0, 10, 0};
        a->duration = 1.0f;
        a->ease = Ease::Linear;
        a->loop = loop;
        a->loopCount = loopCount;
        return *a;
    }
};

TEST_F(TweenAnimationTest, PingPongMovesThereAndBackOnTheRealClock) {
    engine.clock().setBaseSpeed(0.0f);
    TweenAnimation& a = makeAnimation(TweenAnimation::Kind::Move, TweenAnimation::Loop::PingPong);
    passReal(0.5);
    EXPECT_FALSE(a.isPlaying()) << "plays on request";
    EXPECT_EQ(a.transform().localPosition().y, 0.0f);
    a.play();
    struct Sample {
        double after;
        float y;
    };
    // Each wait counts from the sample before, so the totals are 0.5, 1.0, 1.5, 2.0 and 2.2
    // seconds: up, back down, then up again.
    for (const Sample s : {Sample{0.5, 5.0f}, Sample{0.5, 10.0f}, Sample{0.5, 5.0f}, Sample{0.5, 0.0f},
                           Sample{0.2, 2.0f}}) {
        passReal(s.after);
        EXPECT_NEAR(a.transform().localPosition().y, s.y, 1e-3) << "at " << a.elapsed();
    }
    EXPECT_TRUE(a.isPlaying());
    a.stop();
    EXPECT_FALSE(a.isPlaying());
    // Stopping puts the object back at its start, since y was 2 just before.
    EXPECT_EQ(a.transform().localPosition().y, 0.0f);
}

TEST_F(TweenAnimationTest, LoopCountsDelayAndCompletion) {
    struct Case {
        TweenAnimation::Loop loop;
        int count;
        float endY;
        double endsAt;  // seconds after play, the delay of 0.2 included
    };
    // A count is one pass of a second, so PingPong with 2 goes there and back: 0.2 + 2 x 1 = 2.2,
    // ending at 0. Restart with 3 ends at 0.2 + 3 = 3.2 on the target. Once plays a single pass
    // even with -1.
    for (const Case c : {Case{TweenAnimation::Loop::Once, -1, 10.0f, 1.2},
                         Case{TweenAnimation::Loop::Restart, 3, 10.0f, 3.2},
                         Case{TweenAnimation::Loop::PingPong, 2, 0.0f, 2.2}}) {
        SCOPED_TRACE(static_cast<int>(c.loop));
        TweenAnimation& a = makeAnimation(TweenAnimation::Kind::Move, c.loop, c.count);
        a.delay = 0.2f;
        int completed = 0;
        a.setOnComplete([&] { ++completed; });
        a.play();
        passReal(0.2);
        EXPECT_EQ(a.transform().localPosition().y, 0.0f) << "still waiting";
        // Stops one frame before the end; for Once that is 1.2 - 0.2 - 0.02 = 0.98 seconds.
        passReal(c.endsAt - 0.2 - kFrame);
        EXPECT_TRUE(a.isPlaying());
        EXPECT_EQ(completed, 0);
        passReal(kFrame);
        EXPECT_FALSE(a.isPlaying());
        EXPECT_EQ(completed, 1);
        EXPECT_EQ(a.transform().localPosition().y, c.endY);
        engine.destroy(a.object());
    }
}

TEST_F(TweenAnimationTest, ScaleAndFadeAndGameClockAnimations) {
    TweenAnimation& grow = makeAnimation(TweenAnimation::Kind::Scale, TweenAnimation::Loop::Once);
    grow.from = glm::vec3(1.0f);
    grow.to = glm::vec3(2.0f);
    TweenAnimation& fade = makeAnimation(TweenAnimation::Kind::Fade, TweenAnimation::Loop::Once);
    fade.from = glm::vec3(1.0f);
    fade.to = glm::vec3(0.0f);
    float alpha = -1.0f;
    // Set before play(), which hands over the starting alpha at once.
    fade.setAlphaSetter([&](float a) { alpha = a; });
    TweenAnimation& slow = makeAnimation(TweenAnimation::Kind::Move, TweenAnimation::Loop::Once);
    slow.realTime = false;
    engine.clock().setBaseSpeed(0.5f);
    grow.play();
    fade.play();
    slow.play();
    EXPECT_EQ(alpha, 1.0f);
    passReal(0.5);
    EXPECT_NEAR(grow.transform().localScale().x, 1.5f, 1e-4);
    EXPECT_NEAR(alpha, 0.5f, 1e-4);
    // Half a real second is 0.25 of game time, so y is 2.5 where a real-clock move would be at 5.
    EXPECT_NEAR(slow.transform().localPosition().y, 2.5f, 1e-3) << "game clock at half speed";
}

TEST_F(TweenAnimationTest, HiddenObjectsHoldTheirAnimation) {
    TweenAnimation& a = makeAnimation(TweenAnimation::Kind::Move, TweenAnimation::Loop::Restart);
    a.play();
    passReal(0.3);
    a.object().setActive(false);
    passReal(0.5);
    a.object().setActive(true);
    passReal(0.1);
    // 0.3 + 0.1 seconds shown give 4; had the hidden 0.5 counted, y would be 9.
    EXPECT_NEAR(a.transform().localPosition().y, 4.0f, 1e-3);
    EXPECT_TRUE(a.isPlaying());
}

TEST_F(TweenAnimationTest, AHintArrowFromSceneDataBobsOnceTheSceneStarts) {
    namespace fs = std::filesystem;
    // The loader finds the component by the type name in the JSON, so the type must be registered
    // before the scene is read.
    registerTweenTypes(TypeRegistry::global());
    // The process id keeps test processes that run side by side out of each other's directory.
    const fs::path dir = fs::temp_directory_path() / ("furrow-tween-scene-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before the loader opens it.
    std::ofstream(dir / "hint.json") << R"({ "objects": [ { "name": "Arrow", "components": [
        { "type": "TweenAnimation", "kind": "Move", "from": [0, 0, 0], "to": [0, 20, 0], "duration": 0.6,
          "ease": "Linear", "loop": "PingPong", "playOnStart": true } ] } ] })";
    SceneLoader loader(engine, dir.string());
    auto scene = engine.makeScene("Hint", 0);
    const auto error = loader.loadScene("hint.json", *scene);
    // Removed before the assertion, which would leave the test early on an error.
    fs::remove_all(dir);
    ASSERT_FALSE(error) << *error;
    engine.switchScene(std::move(scene));
    auto* a = engine.find("/Arrow")->getComponent<TweenAnimation>();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->loop, TweenAnimation::Loop::PingPong);
    EXPECT_TRUE(a->typeInfo().hasOp("Play"));
    engine.clock().setBaseSpeed(0.0f);
    passReal(0.02);  // the first frame starts it
    EXPECT_TRUE(a->isPlaying());
    passReal(0.3);
    // The starting frame adds no playing time: 0.3 of 0.6 seconds is half of 20. After 0.6 more,
    // 0.9 in all, it is halfway down again.
    EXPECT_NEAR(a->transform().localPosition().y, 10.0f, 1e-3);
    passReal(0.6);
    EXPECT_NEAR(a->transform().localPosition().y, 10.0f, 1e-3) << "on its way back";
}

}  // namespace
}  // namespace furrow::kits
