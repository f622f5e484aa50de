// The timed-sequence helpers, singletons, the tick counter and the event log,
// all on the engine's simulated clocks.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"
#include "game/util/CoroutineHandler.h"
#include "game/util/Logger.h"
#include "game/util/TimeCounter.h"
#include "tests/platform/LogCapture.h"
#include "tests/platform/TempDir.h"

using namespace furrow;
using namespace furrow::game;

namespace {

// Bare component for sequences to run on. Its class name also appears in the event log lines
// checked below.
class Host : public Component {};
class Solo : public Singleton<Solo> {};
class ScenePick : public SingletonScene<ScenePick> {};

// The host is made on first use, so tests that never ask for it run without the extra object.
class UtilTest : public ::testing::Test {
protected:
    Engine engine;
    Host& host() {
        if (!host_) host_ = Ref<Host>(engine.createObject("Host").addComponent<Host>());
        return *host_;
    }
    // Declared after the engine, so the reference is destroyed before the engine it points into.
    Ref<Host> host_;
};

TEST_F(UtilTest, WaitLoopWithConditionTrueAtStartNeverActs) {
    int calls = 0;
    // The condition is the one that ends the loop, and it is tested before the first action. Three
    // seconds would otherwise leave room for several 0.5 s rounds.
    auto h = CoroutineStatic::WaitLoop(host(), [&] { ++calls; }, [] { return true; }, 0.5f, false);
    engine.advance(3.0);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(h.running());
}

TEST_F(UtilTest, WaitLoopOnRealTimeRunsWhileGameClockStopped) {
    int calls = 0;
    // The final true selects real time. One second holds about ten periods of 0.1 s, so it is the
    // condition that stops the count at 5.
    CoroutineStatic::WaitLoop(host(), [&] { ++calls; }, [&] { return calls >= 5; }, 0.1f, true);
    engine.clock().setBaseSpeed(0.0);
    engine.advance(1.0, /*realTime=*/true);
    EXPECT_EQ(calls, 5);
}

TEST_F(UtilTest, WaitLoopWithZeroPeriodRunsWithinOneFrame) {
    int calls = 0;
    CoroutineStatic::WaitLoop(host(), [&] { ++calls; }, [&] { return calls >= 4; }, 0.0f, false);
    // With no period to wait for, the loop goes round again in the same frame until its condition
    // holds, so such a condition has to become true through the action itself.
    engine.runFrames(1);
    EXPECT_EQ(calls, 4);
}

TEST_F(UtilTest, StepsRunOneAfterAnother) {
    std::vector<std::string> order;
    bool gate = false;
    Steps steps{std::make_shared<CoroutineDelay>([&] { order.push_back("delay"); }, 1.0f, false),
                std::make_shared<CoroutineCondition>([&] { order.push_back("cond"); }, [&] { return gate; })};
    // The second step is not looked at until the first has finished, and it then waits for the
    // gate however long that takes.
    CoroutineStatic::AfterWait(host(), std::move(steps));
    engine.advance(0.9);
    EXPECT_TRUE(order.empty());
    engine.advance(0.2);
    EXPECT_EQ(order, std::vector<std::string>{"delay"});
    gate = true;
    // The gate is polled by the running sequence, so frames must pass before the change is
    // noticed.
    engine.runFrames(2);
    EXPECT_EQ(order, (std::vector<std::string>{"delay", "cond"}));
}

TEST_F(UtilTest, SequencesOnTheHostSurviveTheirCallerAndSceneObjectsEndWithTheirs) {
    int onHost = 0, onObject = 0;
    // No owner is passed here, so this sequence does not depend on the test's host object. The
    // next one is tied to host() and must end when that object is destroyed before its second is
    // up.
    CoroutineHandler::AfterWait([&] { ++onHost; }, 1.0f, false);
    CoroutineStatic::AfterWait(host(), [&] { ++onObject; }, 1.0f, false);
    engine.destroy(host().object());
    engine.advance(1.5);
    EXPECT_EQ(onHost, 1);
    EXPECT_EQ(onObject, 0);
}

TEST_F(UtilTest, FlowBuilderRunsItsStepsOnTheHost) {
    std::string trace;
    FlowBehaviour::Builder(host()).AfterWait([&] { trace += "a"; }, 0.5f, false).AfterWait([&] { trace += "b"; }, [] {
        return true;
    });
    // Building only lines the steps up; Start sets them going. The second step's condition is
    // already true, so "b" follows as soon as the 0.5 s step has added "a".
    FlowBehaviour::instance->Start();
    engine.advance(1.0);
    EXPECT_EQ(trace, "ab");
}

TEST_F(UtilTest, SecondSingletonDestroysItselfAndTheFirstStays) {
    // No Solo has been placed in the scene, so asking for the instance has to create one. It must
    // exist before the second is added, since the first to arrive is the one kept.
    Solo* first = Solo::Instance();
    ASSERT_NE(first, nullptr);
    Object& later = engine.createObject("LaterSolo");
    Ref<Solo> second(later.addComponent<Solo>());
    // The frame gives the duplicate time to be destroyed, after which its Ref tests false.
    engine.runFrames(1);
    EXPECT_FALSE(second);
    EXPECT_EQ(Solo::Instance(), first);
}

TEST_F(UtilTest, SceneSingletonKeepsTheFirstAndDestroysNothing) {
    Ref<ScenePick> a(engine.createObject("A").addComponent<ScenePick>());
    Ref<ScenePick> b(engine.createObject("B").addComponent<ScenePick>());
    engine.runFrames(1);
    // Unlike Solo, both components stay alive, and only the choice of instance favours the first.
    EXPECT_TRUE(a && b);
    EXPECT_EQ(ScenePick::Instance(), a.get());
}

TEST_F(UtilTest, TimeCounterCompletesAfterThreeTicks) {
    int done = 0;
    // The length of 3 is counted in ticks one second apart, so completion falls between 2.9 and
    // 3.1 seconds.
    TimeCounter counter([&] { ++done; }, 3.0f, 0, false);
    counter.Start(true);
    engine.advance(2.9);
    EXPECT_EQ(done, 0);
    engine.advance(0.2);
    EXPECT_EQ(done, 1);
    // This format shows one more than the ticks counted: incr is 3, the text says 4.
    EXPECT_EQ(counter.Output(TimeCounter::Format::minsecs), "00 : 04");
    engine.advance(5.0);
    EXPECT_EQ(done, 1);
}

TEST_F(UtilTest, TimeCounterFormats) {
    TimeCounter counter([] {}, 100.0f, 0, false);
    struct Case {
        int incr;
        TimeCounter::Format format;
        const char* text;
    } cases[] = {
        {74, TimeCounter::Format::minsecs, "01 : 15"},
        {4321, TimeCounter::Format::milisces, "004"},
        {9, TimeCounter::Format::milesecesInverse, "01 : 30"},
        {7, TimeCounter::Format::secs, "07"},
    };
    for (const Case& c : cases) {
        // The counter is never started. Output works from this field alone and leaves the same
        // text in resultString.
        counter.incr = c.incr;
        EXPECT_EQ(counter.Output(c.format), c.text) << c.incr;
        EXPECT_EQ(counter.resultString, c.text);
    }
}

TEST_F(UtilTest, TimeCounterPausesAndResumes) {
    int done = 0;
    TimeCounter counter([&] { ++done; }, 2.0f, 0, false);
    // Start begins counting before it applies the pause, so the first tick
    // is already under way and completes; the counter then holds.
    counter.Start(false);
    engine.advance(5.0);
    EXPECT_EQ(counter.incr, 1);
    EXPECT_EQ(done, 0);
    counter.Play();
    // One tick is already counted, so a single further second reaches the length of 2.
    engine.advance(1.1);
    EXPECT_EQ(done, 1);
}

TEST_F(UtilTest, TesselUpdateGroupsActionsByDelay) {
    int a = 0, b = 0;
    CoroutineHandler::DoUpdate([&] { ++a; }, 1.0f);
    CoroutineHandler::DoUpdate([&] { ++b; }, 1.0f);
    // Each action repeats at seconds 1, 2 and 3; the extra half second keeps the check well away
    // from the fourth tick.
    engine.advance(3.5);
    EXPECT_EQ(a, 3);
    EXPECT_EQ(b, 3);
}

class EventLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        Platform::setDataFolder(dir.path());
        // A fixed clock gives every line the same stamp, which lets a test build the expected
        // stamp after the lines were written.
        Platform::setWallClock([] { return std::int64_t{1798000000}; });
        // The switch is static and one test below turns it off, so it is set again before each
        // test.
        Logger::IsActivated = true;
    }
    void TearDown() override { Platform::setWallClock(nullptr); }
    test::TempDir dir;
    Engine engine;
};

TEST_F(EventLogTest, LinesCarryStampClassAndMessageInCallOrder) {
    Host writer;
    Logger::Log(writer, "first");
    Logger::Log(writer, "second");
    const std::string stamp = "[" + Platform::localDateTime() + "]";
    EXPECT_EQ(test::readFile(dir / "EventLog.txt"), stamp + "Host - first\n" + stamp + "Host - second\n");
}

TEST_F(EventLogTest, SettingsSwitchOffWritesNothingButCreatesTheFile) {
    // As scene data does it: the field is set before the object wakes.
    Object& o = engine.createObject("LogSettings");
    o.setActive(false);
    o.addComponent<LogSettings>()->isActive = false;
    o.setActive(true);
    EXPECT_FALSE(Logger::IsActivated);
    // The file is created when the settings object wakes, before anything is logged.
    EXPECT_TRUE(std::filesystem::exists(dir / "EventLog.txt"));
    Host writer;
    Logger::Log(writer, "dropped");
    EXPECT_EQ(test::readFile(dir / "EventLog.txt"), "");
}

TEST_F(EventLogTest, AnUnwritableFileCostsItsLinesAndIsReportedOnce) {
    test::LogCapture logs;
    // A folder of that name makes opening the file fail, so Log returns false each time while the
    // error is reported only for the first.
    std::filesystem::create_directory(dir / "EventLog.txt");  // a folder where the file should be
    Host writer;
    EXPECT_FALSE(Logger::Log(writer, "x"));
    EXPECT_FALSE(Logger::Log(writer, "y"));
    const auto errors = logs.errors();
    // This has to be an ASSERT, because the next line reads errors[0].
    ASSERT_EQ(errors.size(), 1u) << "one line per run, not one per message";
    EXPECT_NE(errors[0].find("EventLog.txt"), std::string::npos) << errors[0];
}

}  // namespace
