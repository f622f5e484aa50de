// Timed sequences and delayed calls on simulated clocks.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "tests/platform/ParamName.h"

using namespace furrow;

namespace {

constexpr double kFrame = 1.0 / 60;

class Host : public Component {
public:
    int calls = 0;
    void Ping() { ++calls; }
    // Registering the method under a name is what lets invoke, isInvoking and cancelInvoke find it
    // by string.
    static void reflect(Reflector<Host>& r) { r.op("Ping", &Host::Ping); }
};

class SequenceTest : public ::testing::Test {
protected:
    // Creates the component on first use, so tests that never ask for it run on an engine without
    // objects of their own.
    Host& host() {
        if (!host_) host_ = engine.createObject("Host").addComponent<Host>();
        return *host_;
    }
    Engine engine;
    Ref<Host> host_;
};

// The coroutine keeps its own copies of the parameters, so s and real survive the wait. The two
// pointers are copied as pointers only: what they point to must outlive the sequence.
Sequence markAfter(float s, bool real, double* at, const Clock* c) {
    co_await wait(s, real);
    *at = c->realTime();
}

struct ClockCase {
    float speed;
    bool realWait;
    double expectedRealSeconds;  // < 0: never within the run
};

void PrintTo(const ClockCase& c, std::ostream* os) {
    *os << "speed " << c.speed << (c.realWait ? ", real-time wait" : ", game-time wait");
}

// Combines the fixture with a parameter, since SequenceTest itself is not parameterized.
class ClockSpeedTest : public SequenceTest, public ::testing::WithParamInterface<ClockCase> {};

TEST_P(ClockSpeedTest, WaitsFollowTheirClock) {
    const auto p = GetParam();
    engine.clock().setBaseSpeed(p.speed);
    // No clock reads below 0, so -1 still standing at the end means the sequence never resumed.
    double at = -1;
    host().startSequence(markAfter(0.5f, p.realWait, &at, &engine.clock()));
    // 60 s of real time, enough for the slowest case that finishes: 0.5 s of game time at speed
    // 0.01 takes 50 real seconds.
    engine.advance(60.0, true, kFrame);
    if (p.expectedRealSeconds < 0) {
        EXPECT_LT(at, 0) << "a game-time wait stands still while the clock is stopped";
    } else {
        // Waits end on a frame, so the result may be off by up to one frame.
        EXPECT_NEAR(at, p.expectedRealSeconds, kFrame + 1e-9);
    }
}

INSTANTIATE_TEST_SUITE_P(Speeds, ClockSpeedTest,
                         ::testing::Values(ClockCase{1.0f, false, 0.5}, ClockCase{0.01f, false, 50.0},
                                           ClockCase{0.0f, false, -1}, ClockCase{1.0f, true, 0.5},
                                           ClockCase{0.01f, true, 0.5}, ClockCase{0.0f, true, 0.5}),
                         furrow::test::PrintedName());

TEST_F(SequenceTest, GameClockAndRealClockAdvance) {
    engine.clock().setBaseSpeed(0.01f);
    // 60 frames of 1/60 s are 1 s of real time and, at speed 0.01, 0.01 s of game time.
    engine.runFrames(60, kFrame);
    EXPECT_NEAR(engine.clock().realTime(), 1.0, 1e-9);
    EXPECT_NEAR(engine.clock().time(), 0.01, 1e-9);
    EXPECT_NEAR(engine.clock().frameTime(), kFrame * 0.01, 1e-9);
    EXPECT_NEAR(engine.clock().realFrameTime(), kFrame, 1e-9);
    EXPECT_EQ(engine.clock().frameCount(), 60u);
}

TEST_F(SequenceTest, StallsAreCappedSoPhysicsDoesNotBurst) {
    int steps = engine.clock().beginFrame(5.0);
    EXPECT_EQ(steps, 5) << "a 5 s stall counts as 0.1 s: five 0.02 s steps";
    EXPECT_NEAR(engine.clock().realTime(), 0.1, 1e-9);
}

TEST_F(SequenceTest, StartRunsUpToTheFirstWait) {
    std::vector<int> steps;
    // The captures live in the lambda object, not in the coroutine, so the lambda needs a name and
    // must stay alive while its sequence can still run. The other tests here follow the same rule.
    auto seq = [&]() -> Sequence {
        steps.push_back(1);
        co_await nextFrame();
        steps.push_back(2);
        co_await nextFrame();
        steps.push_back(3);
    };
    host().startSequence(seq());
    // The first step has run inside startSequence, before any frame.
    EXPECT_EQ(steps, std::vector<int>{1});
    engine.frame(kFrame);
    EXPECT_EQ(steps, (std::vector<int>{1, 2}));
    engine.frame(kFrame);
    EXPECT_EQ(steps, (std::vector<int>{1, 2, 3}));
}

TEST_F(SequenceTest, EndOfFrameResumesAfterTheFrameCallbacksOfTheSameFrame) {
    std::vector<std::string> order;
    // Records the late update, the callback that the sequence must come after within one frame.
    struct Late : Component {
        std::vector<std::string>* order;
        void onLateUpdate() override { order->push_back("late"); }
    };
    auto* late = engine.createObject("L").addComponent<Late>();
    late->order = &order;
    auto seq = [&]() -> Sequence {
        co_await endOfFrame();
        order.push_back("eof");
    };
    host().startSequence(seq());
    engine.frame(kFrame);
    EXPECT_EQ(order, (std::vector<std::string>{"late", "eof"}));
}

TEST_F(SequenceTest, WaitUntilTestsOncePerFrameAndSkipsWhenAlreadyTrue) {
    int checks = 0;
    bool flag = false;
    bool done = false;
    auto seq = [&]() -> Sequence {
        co_await waitUntil([&] { ++checks; return flag; });
        done = true;
    };
    host().startSequence(seq());
    engine.runFrames(3, kFrame);
    EXPECT_FALSE(done);
    EXPECT_EQ(checks, 4) << "once when awaited, then once per frame";
    flag = true;
    engine.frame(kFrame);
    EXPECT_TRUE(done);

    bool immediate = false;
    // With a condition that already holds, the sequence never suspends and is finished when
    // startSequence returns, with no frame run.
    auto now = [&]() -> Sequence {
        co_await waitUntil([] { return true; });
        immediate = true;
    };
    host().startSequence(now());
    EXPECT_TRUE(immediate);
}

TEST_F(SequenceTest, ASequenceAwaitsAnother) {
    std::vector<std::string> log;
    auto inner = [&]() -> Sequence {
        log.push_back("inner start");
        co_await wait(0.1f);
        log.push_back("inner end");
    };
    auto outer = [&]() -> Sequence {
        log.push_back("outer start");
        co_await inner();
        log.push_back("outer end");
    };
    host().startSequence(outer());
    // The awaited sequence starts at once, in the same call as the outer one.
    EXPECT_EQ(log, (std::vector<std::string>{"outer start", "inner start"}));
    engine.advance(0.2, false, kFrame);
    EXPECT_EQ(log, (std::vector<std::string>{"outer start", "inner start", "inner end", "outer end"}));
}

TEST_F(SequenceTest, HandlesStopAndCanBeAwaited) {
    bool reached = false;
    auto longOne = [&]() -> Sequence {
        co_await wait(10.0f);
        reached = true;
    };
    SequenceHandle h = host().startSequence(longOne());
    EXPECT_TRUE(h.running());
    bool waiterDone = false;
    // The handle is taken by value, so the coroutine holds its own copy across the wait.
    auto waiter = [&](SequenceHandle other) -> Sequence {
        co_await other;
        waiterDone = true;
    };
    host().startSequence(waiter(h));
    engine.runFrames(2, kFrame);
    // Stopping counts as an end for whoever awaits the handle: the waiter goes on, although the
    // stopped sequence never reached its last line.
    h.stop();
    EXPECT_FALSE(h.running());
    // Runs past the 10 s wait, so a sequence that was still alive would have set reached by now.
    engine.advance(11.0, false, kFrame);
    EXPECT_FALSE(reached);
    EXPECT_TRUE(waiterDone);
}

TEST_F(SequenceTest, SequencesEndWhenTheirObjectIsDeactivatedOrDestroyed) {
    int ticks = 0;
    // The loop has no exit, so this sequence can end only from outside.
    auto ticker = [&]() -> Sequence {
        for (;;) {
            co_await nextFrame();
            ++ticks;
        }
    };
    SequenceHandle h1 = host().startSequence(ticker());
    engine.runFrames(3, kFrame);
    EXPECT_EQ(ticks, 3);
    host().object().setActive(false);
    EXPECT_FALSE(h1.running());
    host().object().setActive(true);
    engine.runFrames(3, kFrame);
    EXPECT_EQ(ticks, 3) << "reactivation does not bring a stopped sequence back";

    SequenceHandle h2 = host().startSequence(ticker());
    engine.destroy(host().object());
    // The handle is checked after a frame has run, which gives the destruction time to take
    // effect.
    engine.frame(kFrame);
    EXPECT_FALSE(h2.running());
}

TEST_F(SequenceTest, ASequenceThatDeactivatesItsOwnObjectFinishesItsStepSafely) {
    bool afterOff = false;
    auto seq = [&]() -> Sequence {
        co_await nextFrame();
        // Here the sequence is stopped while its own code is on the stack, so its coroutine frame
        // must not be freed until the step reaches its next wait.
        host().object().setActive(false);
        afterOff = true;  // still runs: the step ends at the next wait
        co_await nextFrame();
        ADD_FAILURE() << "must not resume after its object went inactive";
    };
    host().startSequence(seq());
    engine.runFrames(3, kFrame);
    EXPECT_TRUE(afterOff);
}

TEST_F(SequenceTest, DelayedCallsByNameRunOnTheGameClock) {
    host().invoke("Ping", 3.0f);
    EXPECT_TRUE(host().isInvoking("Ping"));
    // The two advances stop on either side of the 3 s mark, at about 2.9 s and 3.1 s.
    engine.advance(2.9, false, kFrame);
    EXPECT_EQ(host().calls, 0);
    engine.advance(0.2, false, kFrame);
    EXPECT_EQ(host().calls, 1);
    EXPECT_FALSE(host().isInvoking("Ping"));

    host().invoke("Ping", 1.0f);
    // Unlike a sequence, which ends when its object goes inactive, a delayed call stays due.
    host().object().setActive(false);
    engine.advance(1.1, false, kFrame);
    EXPECT_EQ(host().calls, 2) << "deactivation does not cancel a delayed call";

    host().invoke("Ping", 1.0f);
    host().cancelInvoke("Ping");
    engine.advance(1.1, false, kFrame);
    EXPECT_EQ(host().calls, 2);
}

TEST_F(SequenceTest, UnknownOperationsAreRefused) {
    EXPECT_FALSE(host().call("Nope"));
    host().invoke("Nope", 1.0f);
    // Without a name, isInvoking asks about delayed calls of any name, so this shows that nothing
    // was queued.
    EXPECT_FALSE(host().isInvoking());
}

TEST_F(SequenceTest, TenThousandSequencesAllFinish) {
    int done = 0;
    auto seq = [&](float s) -> Sequence {
        co_await wait(s);
        ++done;
    };
    // The waits run from 0 to 0.99 s, with 100 sequences on each, so many fall due in the same
    // frame. Advancing 1.1 s passes the longest.
    for (int i = 0; i < 10000; ++i) host().startSequence(seq(0.01f * (i % 100)));
    engine.advance(1.1, false, kFrame);
    EXPECT_EQ(done, 10000);
    // Finished sequences must also leave the scheduler, not just stop running.
    EXPECT_EQ(engine.scheduler().running(), 0u);
}

}  // namespace
