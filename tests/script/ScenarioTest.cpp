// The scenario driver and the game's start-up, run as the executable runs them.
#include <gtest/gtest.h>

#include <cstdio>
#include <fmt/format.h>
#include <sstream>

#include "app/Runtime.h"
#include "engine/core/Engine.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Platform.h"
#include "engine/platform/WallClock.h"
#include "engine/script/Scenario.h"
#include "engine/settings/SettingsStore.h"
#include "tests/platform/LogCapture.h"
#include "tests/platform/TempDir.h"

using namespace furrow;

namespace {

// A component for the scripts to drive by name. The test scenes put it on /Counter, whose count
// starts at 2, and on /Doomed. What a script can read, set or call on it is decided by reflect(),
// not by what is public here.
class ScriptCounter : public Component {
public:
    int count = 0;
    std::string label;
    void Add(int n) { count += n; }
    void Reset() { count = 0; }
    // Destroys the component's own object from inside a call on it. The object counts as destroyed
    // at once but stays in the scene until the frame ends, which is the state that
    // ExistsTellsADestroyedObjectFromAnInactiveOne looks at.
    void Vanish() { engine().destroy(object()); }
    void onUpdate() override { ++frames; }
    // Goes up by one for each update, so tests compare it with the number of simulated frames. The
    // frame run during start-up is counted too.
    int frames = 0;
    // The strings are the names the scripts write, as in "ScriptCounter.count" or "call /Counter
    // ScriptCounter.Add 5". Changing one breaks scripts that use it, though the C++ still
    // compiles.
    static void reflect(Reflector<ScriptCounter>& r) {
        r.field("count", &ScriptCounter::count).field("label", &ScriptCounter::label).field("frames", &ScriptCounter::frames);
        r.op("Add", &ScriptCounter::Add).op("Reset", &ScriptCounter::Reset).op("Vanish", &ScriptCounter::Vanish);
    }
};

class ScenarioTest : public ::testing::Test {
protected:
    // The type is registered before start(), because the first scene already holds objects with
    // this component. The folders must be in options before the Runtime is built from them.
    void SetUp() override {
        TypeRegistry::global().add<ScriptCounter>();
        options.dataDir = dir.path().string();
        options.assetDir = (std::filesystem::path(FURROW_TEST_DIR) / "data" / "assets").string();
        runtime = std::make_unique<Runtime>(options, out);
        ASSERT_TRUE(runtime->start());
    }
    // Each call is a script of its own: line numbers begin at 1 again and errors carry the name
    // t.txt. The game is not reset in between, so speed, prefs and scene carry over to the next
    // call.
    Scenario::Result run(const std::string& text) { return runtime->scenario().run(text, "t.txt"); }
    // For paths known to be in the scene: the result of find() is dereferenced without a check.
    Object& object(const char* path) { return *runtime->engine().find(path); }
    // The text printed since the last look.
    std::string printed() {
        std::string s = out.str();
        out.str("");
        return s;
    }
    struct Case {
        const char* line;
        const char* error;  // the whole failure text after "t.txt:1: <line>: "; null when the line passes
    };
    // Runs each case as its own one-line script, so a line that is meant to fail does not stop
    // those after it. All share one running game, so the order of the cases can matter: a line may
    // rely on what an earlier one set or destroyed.
    void expectEach(const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            const auto r = run(c.line);
            if (!c.error) {
                EXPECT_TRUE(r.ok) << c.line << ": " << r.error;
                continue;
            }
            EXPECT_FALSE(r.ok) << c.line;
            // The whole message is compared, not a part of it. For the line "speed -1" it must
            // read "t.txt:1: speed -1: the speed must be a number from 0 to 100, not -1".
            EXPECT_EQ(r.error, fmt::format("t.txt:1: {}: {}", c.line, c.error));
        }
    }

    // Members are destroyed in reverse order, so the runtime goes first, while its data folder,
    // the log capture and the stream it prints to still exist. Keep runtime last.
    test::TempDir dir;
    test::LogCapture logs;
    // Kept after SetUp so that a test can build a second Runtime on the same data folder, which is
    // how a restart of the game is played out.
    RuntimeOptions options;
    std::ostringstream out;
    std::unique_ptr<Runtime> runtime;
};

TEST_F(ScenarioTest, DrivesScenesOperationsFieldsAndPrefs) {
    // The lines build on each other: 2 plus the 5 of Add gives the 7 expected next, and the later
    // "== 7.0" shows that numbers are compared by value, not by their text. /Hidden starts
    // inactive, so its switch is checked before and after it is turned on.
    auto r = run(R"(# a comment line
expect scene First
expect /Counter ScriptCounter.count 2
call /Counter ScriptCounter.Add 5
expect /Counter ScriptCounter.count 7
set /Counter ScriptCounter.label "two words"
print /Counter ScriptCounter.label
pref set int Coins 41
pref set string Name "Old MacDonald"
pref get Coins
pref get Name
pref has Missing
expect active /Hidden false
active /Hidden true
expect active /Hidden true
expect /Hidden active == true
print /Hidden position
expect /Hidden position == [0, 0, 0]
expect /Counter ScriptCounter.count == 7.0
load 1
expect scene Second
expect active /Barn true
expect /Counter active == false
)");
    ASSERT_TRUE(r.ok) << r.error;
    // Only the print, pref get and pref has lines leave output; the checks and changes that
    // succeed are silent. The quotes that hold "two words" together are not part of the stored
    // value.
    EXPECT_EQ(out.str(),
              "/Counter ScriptCounter.label = two words\n"
              "pref Coins = 41\n"
              "pref Name = Old MacDonald\n"
              "pref Missing is not set\n"
              "/Hidden position = [0, 0, 0]\n");
    // Read past the script driver, straight from the store, to show that pref set writes to the
    // same prefs the game uses.
    EXPECT_EQ(runtime->store().getInt("Coins"), 41);
}

TEST_F(ScenarioTest, FailuresNameTheLineAndWhatWasFound) {
    // Hides the fixture's Case inside this test: these scripts have several lines, so the expected
    // line number is listed too and the error text is given in full.
    struct Case {
        const char* script;
        // Counted from 1 with blank lines included: in "\n\nload Broken" the failing line is 3.
        int line;
        const char* error;
    } cases[] = {
        {"frames 1\nexpect /Counter ScriptCounter.count 3\n", 2,
         "t.txt:2: expect /Counter ScriptCounter.count 3: /Counter ScriptCounter.count = 2"},
        {"call /Nowhere ScriptCounter.Add 1", 1, "t.txt:1: call /Nowhere ScriptCounter.Add 1: no object /Nowhere"},
        {"call /Counter ScriptCounter.Fly", 1,
         "t.txt:1: call /Counter ScriptCounter.Fly: ScriptCounter has no operation Fly taking nothing"},
        {"\n\nload Broken", 3, "t.txt:3: load Broken: scene Broken did not load"},
        {"load 9", 1, "t.txt:1: load 9: no scene 9 in the build list"},
        {"speed 0\nadvance 1", 2, "t.txt:2: advance 1: the game clock is stopped; use \"advance <s> real\""},
        {"echo \"open", 1, "t.txt:1: echo \"open: a quoted argument is not closed"},
        {"pref set int Coins lots", 1, "t.txt:1: pref set int Coins lots: \"lots\" is not a whole number"},
    };
    // The cases share one game. "speed 0" leaves the game clock stopped, so a case that needs game
    // time to pass belongs before that one.
    for (const Case& c : cases) {
        auto r = run(c.script);
        EXPECT_FALSE(r.ok) << c.script;
        EXPECT_EQ(r.line, c.line) << c.script;
        EXPECT_EQ(r.error, c.error);
    }
}

TEST_F(ScenarioTest, AdvanceRunsSimulatedFramesOnEitherClock) {
    ASSERT_TRUE(run("advance 1").ok);
    auto* counter = runtime->engine().find("/Counter")->getComponent<ScriptCounter>();
    // One second is 60 frames of 1/60 s, and the start-up frame makes 61. The margin of one frame
    // allows for rounding where the second ends.
    EXPECT_NEAR(counter->frames, 61, 1);
    ASSERT_TRUE(run("speed 0\nadvance 0.5 real").ok);
    // Half a second of real time adds 30 frames to the 61. They are run, and components updated,
    // although the game clock stands still at speed 0.
    EXPECT_NEAR(counter->frames, 91, 1);
    // The real clock adds up both advances, 1 s and 0.5 s, whatever the game speed was.
    EXPECT_NEAR(runtime->engine().clock().realTime(), 1.5, 0.05);
}

TEST_F(ScenarioTest, ExpectComparesWithOperatorsAndTolerances) {
    ASSERT_TRUE(run("pref set int Coins 41").ok);
    // The count is 2 and the label is hay throughout. A tolerance loosens an ordering: ">= 2.5
    // ~0.5" passes because 2 reaches 2.5 - 0.5, while "> 2.5 ~0.4" fails because 2 is not above
    // 2.1. With != it does the reverse and asks for a greater distance: 2 is only 0.05 from 2.05,
    // so "~0.1" fails.
    expectEach({
        {"expect /Counter ScriptCounter.count < 3", nullptr},
        {"expect /Counter ScriptCounter.count <= 2", nullptr},
        {"expect /Counter ScriptCounter.count > 2", "/Counter ScriptCounter.count = 2, expected > 2"},
        {"expect /Counter ScriptCounter.count >= 2.5 ~0.5", nullptr},
        {"expect /Counter ScriptCounter.count > 2.5 ~0.4", "/Counter ScriptCounter.count = 2, expected > 2.5 ~0.4"},
        {"expect /Counter ScriptCounter.count != 3", nullptr},
        {"expect /Counter ScriptCounter.count != 2.0", "/Counter ScriptCounter.count = 2, expected != 2.0"},
        {"expect /Counter ScriptCounter.count == 2.05 ~0.1", nullptr},
        {"expect /Counter ScriptCounter.count ~0.1 2.5",
         "/Counter ScriptCounter.count = 2, expected within 0.1 of 2.5 (0.5 away)"},
        {"expect /Counter ScriptCounter.count != 2.05 ~0.1",
         "/Counter ScriptCounter.count = 2, expected further than 0.1 from 2.05 (0.05 away)"},
        // A vector's tolerance is a distance: 4.2 cm here, 5.7 cm below.
        {"expect /Hidden position ~0.05 [0.03, 0, 0.03]", nullptr},
        {"expect /Hidden position ~0.05 [0.04, 0, 0.04]",
         "/Hidden position = [0, 0, 0], expected within 0.05 of [0.04, 0, 0.04] (0.0566 away)"},
        {"expect /Counter ScriptCounter.label != straw", nullptr},
        {"expect /Counter ScriptCounter.label != hay", "/Counter ScriptCounter.label = hay, expected != hay"},
        {"expect pref Coins >= 40", nullptr},
        {"expect pref Coins < 41", "pref Coins = 41, expected < 41"},
        // Comparisons that cannot be made are refused, not passed.
        {"expect /Counter ScriptCounter.label < 3", "/Counter ScriptCounter.label = hay, not a number, so not < 3"},
        {"expect /Counter ScriptCounter.count < hay", "< compares with one finite number, not hay"},
        {"expect /Counter ScriptCounter.count < inf", "< compares with one finite number, not inf"},
        {"expect /Counter ScriptCounter.count == 2 ~-1",
         "the tolerance must be a number, 0 or more, as in ~0.05 (not ~-1)"},
        {"expect /Counter ScriptCounter.count == nan ~1", "a tolerance needs finite numbers to compare with, not nan"},
        {"expect /Counter ScriptCounter.count ==", "nothing to compare with"},
    });
}

TEST_F(ScenarioTest, ReadsTheGameClock) {
    ASSERT_TRUE(run("speed 0.5\nadvance 1\nprint clock speed\nprint clock frames").ok);
    // At half speed a frame moves the game clock by 1/120 s, so one game second takes 120 frames;
    // the start-up frame makes 121.
    EXPECT_EQ(printed(), "clock speed = 0.5\nclock frames = 121\n");
    const Clock& c = runtime->engine().clock();
    ASSERT_TRUE(run("print clock").ok);
    // The expected times are taken from the clock itself, in the same four decimals, as the exact
    // totals depend on how the frames add up.
    EXPECT_EQ(printed(), fmt::format("clock time = {:.4f}, real = {:.4f}, speed = 0.5, frames = 121\n", c.time(), c.realTime()));
    // About 2 s of real time have passed by now, so "real > 2" is given a tolerance and holds from
    // just above 1.9. Without an operator, as in "clock speed 1", the value must be equal.
    expectEach({
        {"expect clock speed == 0.5", nullptr},
        {"expect clock time >= 1", nullptr},
        {"expect clock real > 2 ~0.1", nullptr},
        {"expect clock frames == 121", nullptr},
        {"expect clock speed 1", "clock speed = 0.5"},
        {"print clock weather", "the clock has time, real, speed, frames and wall, not weather"},
    });
}

// Headless, the wall clock runs with the simulated clock; `clock wall`
// moves it either way at once, and it carries on from there when the game
// starts again in the same process.
TEST_F(ScenarioTest, TheWallClockRunsWithSimulatedTimeAndMovesOnCommand) {
    using std::chrono::seconds;
    const WallClock::TimePoint start = WallClock::now();
    // Measures from the wall time at the start of the test, so the checks hold on any date. The
    // result is negative once the clock has been moved back past that point.
    const auto passed = [&] { return std::chrono::duration<double>(WallClock::now() - start).count(); };
    ASSERT_TRUE(run("advance 90 real").ok);
    EXPECT_NEAR(passed(), 90, 1e-3);
    ASSERT_TRUE(run("clock wall +2h").ok);
    EXPECT_NEAR(passed(), 90 + 7200, 1e-3);
    EXPECT_EQ(printed(), "clock wall = " + WallClock::localText(WallClock::now()) + "\n");
    // A step without a sign goes forward, like one with a plus. The sum is 90 + 7200 - 86400 +
    // 1800 + 1.5 = -77308.5 s, so the wall clock now stands over 21 hours before start.
    ASSERT_TRUE(run("clock wall -1d\nclock wall +30m\nclock wall 1.5s").ok);
    EXPECT_NEAR(passed(), 90 + 7200 - 86400 + 1800 + 1.5, 1e-3);
    ASSERT_TRUE(run("expect clock wall " + WallClock::localText(WallClock::now())).ok);
    // The limit is given in the unit the line uses: 876000 hours and 36500 days are the same span.
    // The bare "clock wall" only prints, so it passes.
    expectEach({
        {"clock wall +2x", "\"+2x\" is not a time such as +2h, -30m, +1d or +90s"},
        {"clock wall +infh", "the step must be a number from -876000 to 876000, not +inf"},
        {"clock wall +40000d", "the step must be a number from -36500 to 36500, not +40000"},
        {"clock wall", nullptr},
        {"clock time +1h", "usage: clock wall [+|-<n>s|m|h|d]"},
    });
    const WallClock::TimePoint before = WallClock::now();
    // The old runtime is destroyed before the new one is built. Assigning the new one directly
    // would have both alive for a moment.
    runtime.reset();
    runtime = std::make_unique<Runtime>(options, out);
    ASSERT_TRUE(runtime->start());
    EXPECT_GE(WallClock::now(), before) << "a restart does not take the wall clock back";
    // The upper bound matters as much as the lower one: the clock is some 77,000 s behind start,
    // so a restart that jumped forward to undo the moves would land far past a minute.
    EXPECT_LT(WallClock::now(), before + seconds(60));
}

TEST_F(ScenarioTest, MoveTeleportsTheBodyStandingStill) {
    auto* crate = object("/Crate").getComponent<Rigidbody>();
    ASSERT_TRUE(run("advance 0.5").ok);  // falling, and spun by code
    // Gives the crate a spin, so that the check after the move has something to find cleared. The
    // fall supplies the linear speed in the same way.
    crate->setAngularVelocity({0, 5, 0});
    ASSERT_LT(crate->velocity().y, -4.0f);

    ASSERT_TRUE(run("move /Crate 10 3 -2 90").ok);
    EXPECT_EQ(object("/Crate").transform().position(), glm::vec3(10, 3, -2));
    // A yaw of 90 degrees must turn forward to +X. The small margin covers the rounding of the
    // rotation.
    EXPECT_NEAR(glm::distance(object("/Crate").transform().forward(), glm::vec3(1, 0, 0)), 0.0f, 1e-5f);
    EXPECT_EQ(crate->velocity(), glm::vec3(0.0f));
    EXPECT_EQ(crate->angularVelocity(), glm::vec3(0.0f));
    // Cast from 7 m above the new position straight down, with no frame run since the move. It can
    // only hit the crate if the move reached the physics world as well as the transform.
    const auto hit = Physics::rayCast({10, 10, -2}, {0, -1, 0}, 20.0f);
    ASSERT_TRUE(hit) << "the world's body is already there";
    EXPECT_EQ(hit->rigidbody, crate);

    // Two steps from rest drop it about a centimetre; at its old 5 m/s it would fall 20.
    ASSERT_TRUE(run("advance 0.02").ok);
    EXPECT_GT(object("/Crate").transform().position().y, 2.95f);
    // Refused lines name the argument at fault, with its range. The inactive /Hidden can be moved
    // too, and its new position reads back at once.
    expectEach({
        {"move /Crate 1 2", "usage: move <object path> <x> <y> <z> [yaw]"},
        {"move /Nowhere 0 0 0", "no object /Nowhere"},
        {"move /Crate 1e9 0 0", "x must be a number from -100000 to 100000, not 1e9"},
        {"move /Crate 0 nan 0", "y must be a number from -100000 to 100000, not nan"},
        {"move /Crate 0 0 0 inf", "the yaw in degrees must be a number from -3600 to 3600, not inf"},
        {"move /Hidden 1 2 3", nullptr},
        {"expect /Hidden position [1, 2, 3]", nullptr},
    });
}

TEST_F(ScenarioTest, EnableSwitchesAComponentAndItsSwitchReadsBack) {
    auto* counter = object("/Counter").getComponent<ScriptCounter>();
    // "enabled" is not among the fields ScriptCounter reflects, yet a script can read it under the
    // component's name like the others.
    ASSERT_TRUE(run("enable /Counter ScriptCounter false\nprint /Counter ScriptCounter.enabled").ok);
    EXPECT_EQ(printed(), "/Counter ScriptCounter.enabled = false\n");
    const int frames = counter->frames;
    ASSERT_TRUE(run("frames 5").ok);
    EXPECT_EQ(counter->frames, frames) << "a disabled component gets no updates";
    // The component is switched on again halfway through. The lines after that are refused or
    // concern /Crate, so they must leave it on for the frame that follows.
    expectEach({
        {"expect /Counter ScriptCounter.enabled false", nullptr},
        {"expect /Counter ScriptCounter.enabled true", "/Counter ScriptCounter.enabled = false"},
        {"enable /Counter ScriptCounter true", nullptr},
        {"expect /Counter ScriptCounter.enabled true", nullptr},
        {"enable /Counter ScriptCounter maybe", "expected true or false"},
        {"enable /Counter Nope true", "no component type Nope"},
        {"enable /Counter BoxCollider false", "/Counter has no BoxCollider"},
        {"enable /Crate BoxCollider false", nullptr},
        {"expect /Crate BoxCollider.enabled false", nullptr},
    });
    ASSERT_TRUE(run("frames 1").ok);
    // Exactly one more than the count taken while disabled: the switch is back on, and the five
    // frames in between were not made up for.
    EXPECT_EQ(counter->frames, frames + 1);
}

TEST_F(ScenarioTest, ExistsTellsADestroyedObjectFromAnInactiveOne) {
    // The order is the test. Vanish destroys /Doomed, and until a frame ends the messages say "was
    // destroyed"; after "frames 1" the path finds nothing and they say "no object". An inactive
    // object still exists, so "exists /Hidden false" must fail.
    expectEach({
        {"expect exists /Hidden", nullptr},
        {"expect exists /Hidden false", "/Hidden exists (inactive)"},
        {"expect exists /Nowhere false", nullptr},
        {"expect exists /Nowhere", "no object /Nowhere"},
        {"call /Doomed ScriptCounter.Vanish", nullptr},
        // Still in the scene until the frame ends, but destroyed already.
        {"expect exists /Doomed false", nullptr},
        {"expect exists /Doomed true", "/Doomed was destroyed"},
        {"expect active /Doomed true", "/Doomed is destroyed"},
        {"print /Doomed position", "/Doomed was destroyed"},
        {"frames 1", nullptr},
        {"expect exists /Doomed", "no object /Doomed"},
        {"expect /Doomed exists == false", nullptr},
        {"expect /Hidden exists == true", nullptr},
    });
}

TEST_F(ScenarioTest, RefusesNonFiniteOutOfRangeAndAbsurdNumbers) {
    // The limits fit together: 3600 s at 60 frames a second is 216000 frames. 1e400 is too large
    // even for a double, while 1e39 can be read but does not fit a float, hence the two messages.
    // The last line shows that none of the refused speeds took effect.
    expectEach({
        {"speed 1e30", "the speed must be a number from 0 to 100, not 1e30"},
        {"speed inf", "the speed must be a number from 0 to 100, not inf"},
        {"speed nan", "the speed must be a number from 0 to 100, not nan"},
        {"speed -1", "the speed must be a number from 0 to 100, not -1"},
        {"advance inf", "the time in seconds must be a number from 0 to 3600, not inf"},
        {"advance 1e300", "the time in seconds must be a number from 0 to 3600, not 1e300"},
        {"advance nan", "the time in seconds must be a number from 0 to 3600, not nan"},
        {"until nan expect scene First", "the time in seconds must be a number from 0 to 3600, not nan"},
        {"frames 99999999999", "the count must be a whole number from 0 to 216000, not 99999999999"},
        {"frames 500000", "the count must be a whole number from 0 to 216000, not 500000"},
        {"set /Counter ScriptCounter.count 99999999999",
         "99999999999 is out of range for an int (-2147483648 to 2147483647)"},
        {"set /Crate Rigidbody.mass 1e400", "1e400 holds a number too large to store"},
        {"set /Crate Rigidbody.mass 1e39", "1e+39 is out of range for a float (up to 3.40282e+38 either way)"},
        {"set /Crate BoxCollider.size [1, 1e39, 1]", "1e+39 is out of range for a float (up to 3.40282e+38 either way)"},
        {"call /Counter ScriptCounter.Add 99999999999",
         "99999999999 is out of range for an int (-2147483648 to 2147483647)"},
        {"pref set int Coins 99999999999", "99999999999 is out of range for an int (-2147483648 to 2147483647)"},
        {"pref set float Speed nan", "\"nan\" is not a finite float"},
        {"expect clock speed == 1", nullptr},
    });
    EXPECT_EQ(object("/Counter").getComponent<ScriptCounter>()->count, 2) << "nothing was written";
    EXPECT_FLOAT_EQ(object("/Crate").getComponent<Rigidbody>()->mass, 20.0f);
    EXPECT_FALSE(runtime->store().hasKey("Coins"));
    // A slow clock would need too many frames: refused before running any.
    const uint64_t before = runtime->engine().clock().frameCount();
    // At this speed a frame is worth 1/60 s x 0.000001 = 1.66667e-08 s of game time, so 10 s would
    // need 6e+08 frames. The first case must pass, since it sets the speed the second is refused
    // for.
    expectEach({{"speed 0.000001", nullptr},
                {"advance 10",
                 "cannot advance 10 s of game time: at 1.66667e-08 s a frame that is 6e+08 frames, more than the "
                 "216000 one call may run (raise the speed, or advance real time)"}});
    EXPECT_EQ(runtime->engine().clock().frameCount(), before);
}

// What the engine refuses fails the script at that line: `speed 0.25` then
// `advance 3600` used to end with the clock at 0.03 s and report success.
TEST_F(ScenarioTest, AStepTheEngineRefusesFailsTheScriptWithItsLine) {
    const double before = runtime->engine().clock().time();
    // At speed 0.25, 3600 s of game time take 14400 s of real time, or 864000 frames, four times
    // the limit. The echo after it shows whether the script went on.
    const auto r = run("speed 0.25\nadvance 3600\necho never");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.line, 2);
    EXPECT_NE(r.error.find("t.txt:2: advance 3600: cannot advance 3600 s of game time"), std::string::npos) << r.error;
    EXPECT_EQ(printed().find("never"), std::string::npos);
    // Compared exactly, without a margin: even a single frame would have moved the clock.
    EXPECT_EQ(runtime->engine().clock().time(), before) << "nothing ran";
    // The speed of 0.25 is still in force, so 30 s come to 7200 frames, well under the limit.
    EXPECT_TRUE(run("advance 30").ok) << "within the limit it runs";
}

// Holds the game clock stopped after a few frames, as an advert's panel does.
class ClockStopper : public Component {
public:
    // Updates left until the clock is stopped; with 3, the third update does it.
    int after = 3;
    // A member, so that the hold outlives the onUpdate() that takes it.
    Hold stop;
    void onUpdate() override {
        // True just once on the way down. Updates go on while the game clock is stopped and take
        // the counter below zero, so the hold is not taken again.
        if (--after == 0) stop = engine().clock().hold(ClockHold::Ad, 0.0f);
    }
    static void reflect(Reflector<ClockStopper>&) {}
};

TEST_F(ScenarioTest, AnAdvanceTheGameStopsShortFailsTheScript) {
    // Needed before the component is added below; SetUp registers only ScriptCounter.
    TypeRegistry::global().add<ClockStopper>();
    runtime->engine().createObject("Stopper").addComponent<ClockStopper>();
    // Two seconds would be 120 frames, but the stopper ends game time at its third update. The
    // advance has begun by then, unlike one refused for its length, and must still fail instead of
    // reporting success.
    const auto r = run("advance 2\necho never");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.line, 1);
    EXPECT_NE(r.error.find("advance 2: stopped"), std::string::npos) << r.error;
    EXPECT_NE(r.error.find("the game clock was stopped on the way"), std::string::npos) << r.error;
    // Real time can still be advanced while the hold keeps the game clock stopped.
    EXPECT_TRUE(run("advance 1 real").ok);
}

TEST_F(ScenarioTest, NetworkOverrideAndLogChecks) {
    auto r = run("net off\nlog\n");
    ASSERT_TRUE(r.ok);
    // Asked outside the script: the override stays in force after run() has returned.
    EXPECT_EQ(Platform::networkReachability(), NetworkReachability::NotReachable);
    ASSERT_TRUE(run("net on").ok);
    EXPECT_EQ(Platform::networkReachability(), NetworkReachability::ViaLocalArea);
    run("net auto");
    // The failure is wanted here: it writes the "did not load" line to the log that the next two
    // checks search.
    ASSERT_TRUE(run("load Broken").ok == false);
    EXPECT_TRUE(run("expect log did not load").ok);
    EXPECT_FALSE(run("expect log did not load").ok) << "a line is matched only once";
}

TEST_F(ScenarioTest, ProgressSurvivesARestartWithoutSaving) {
    ASSERT_TRUE(run("pref set int TotalCoins 300").ok);
    runtime.reset();  // no save(): as if the process had been killed right after the write
    // Built from the same options, so it opens the data folder the first one wrote to. The pref
    // can only come from there.
    runtime = std::make_unique<Runtime>(options, out);
    ASSERT_TRUE(runtime->start());
    EXPECT_TRUE(run("expect pref TotalCoins 300").ok);
}

TEST(Executable, ScriptFailureExitsNonZeroWithTheLine) {
    test::TempDir dir;
    test::writeFile(dir / "s.txt", "expect scene 0\nexpect scene 1\n");
    // The error stream is joined to the output because popen() reads only the latter. The data
    // folder of its own keeps the run away from a player's saved progress.
    const std::string cmd = std::string(FURROW_BINARY) + " --headless --data-dir " + dir.path().string() +
                            " --script " + (dir / "s.txt").string() + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string text;
    char buf[512];
    while (fgets(buf, sizeof buf, p)) text += buf;
    // Waits for the game to end and gives its status in the form of wait(), so the exit code has
    // to be taken out with WEXITSTATUS.
    const int status = pclose(p);
    EXPECT_NE(WEXITSTATUS(status), 0);
    EXPECT_NE(text.find("s.txt:2: expect scene 1: the active scene is 0 (Splash)"), std::string::npos) << text;
}

TEST(Executable, ANonFiniteNumberEndsTheScriptWithItsStatus) {
    test::TempDir dir;
    test::writeFile(dir / "s.txt", "echo start\nadvance inf\necho never\n");
    const std::string cmd = std::string(FURROW_BINARY) + " --headless --data-dir " + dir.path().string() +
                            " --script " + (dir / "s.txt").string() + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string text;
    char buf[512];
    while (fgets(buf, sizeof buf, p)) text += buf;
    const int status = pclose(p);
    // 3 is the status of a script that failed; the tests below expect the same for a file that is
    // not text.
    EXPECT_EQ(WEXITSTATUS(status), 3);
    EXPECT_NE(text.find("s.txt:2: advance inf: the time in seconds must be a number from 0 to 3600, not inf"),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find("never"), std::string::npos);
}

// Runs the executable on a script of these exact bytes; what it printed, every byte of it.
struct ScriptRun {
    // Stays -1 when the command could not be started, and is also used when it did not exit by
    // itself, so it cannot be taken for an exit code.
    int status = -1;
    std::string output;
};
ScriptRun runScriptBytes(const std::string& bytes) {
    test::TempDir dir;
    test::writeFile(dir / "s.txt", bytes);
    const std::string cmd = std::string(FURROW_BINARY) + " --headless --data-dir " + dir.path().string() +
                            " --script " + (dir / "s.txt").string() + " 2>&1";
    ScriptRun run;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return run;
    char buf[512];
    // Read with fread() and appended by length, since fgets() gives no length and a NUL in the
    // output would cut the text short there.
    for (std::size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) run.output.append(buf, n);
    const int status = pclose(p);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// A program given as a script is said to be one; its bytes never reach the
// terminal (it used to print "\177ELF" and stop at the first NUL, with no reason).
TEST(Executable, ABinaryFileIsNotATextFile) {
    // The length is given because the text holds NUL bytes, the first of them at byte 8. The
    // literal is split after \x7f because the E that follows would be read as another hex digit.
    const std::string elf("\x7f" "ELF\x02\x01\x01\0\0\0\x1b[2J\xff\xfe", 16);
    const ScriptRun run = runScriptBytes(elf);
    EXPECT_EQ(run.status, 3);
    EXPECT_NE(run.output.find("s.txt: not a text file (a NUL byte at line 1, byte 8)"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("ELF"), std::string::npos) << "nothing of the file is printed";
    // No NUL here, so the UTF-8 check has to catch it: 0xe9 opens a longer sequence and a line
    // break cannot continue it. "echo caf" is 8 bytes, which puts it at byte 9.
    const ScriptRun latin1 = runScriptBytes("echo caf\xe9\n");
    EXPECT_NE(latin1.output.find("not a text file (byte 0xe9 at line 1, byte 9 is not UTF-8)"), std::string::npos)
        << latin1.output;
}

// A failing line is printed with its control bytes escaped, so a line that
// holds terminal commands cannot clear the screen or hide the reason.
TEST(Executable, AFailingLineIsPrintedWithItsControlBytesEscaped) {
    // All of this is valid UTF-8, so it passes the check for text and reaches the driver as a
    // line. The three bytes before txt.exe are U+202E, which makes a terminal show what follows
    // from right to left.
    const ScriptRun run = runScriptBytes("echo start\nclick /No\x1b[2J\x07Such \xe2\x80\xae" "txt.exe\n");
    EXPECT_EQ(run.status, 3);
    // The doubled backslashes stand for the visible characters \x1b and so on, not for the bytes.
    // Both the quoted line and the object path in the reason must be escaped.
    EXPECT_NE(run.output.find("s.txt:2: click /No\\x1b[2J\\x07Such \\xe2\\x80\\xaetxt.exe: no object /No\\x1b[2J\\x07Such"),
              std::string::npos)
        << run.output;
    EXPECT_EQ(run.output.find('\x1b'), std::string::npos);
    EXPECT_EQ(run.output.find('\x07'), std::string::npos);
    EXPECT_EQ(run.output.find("\xe2\x80\xae"), std::string::npos) << "no direction override reaches the terminal";
}

TEST(PlatformTest, OnlyPlainWebAddressesAreOpened) {
    test::LogCapture logs;
    std::vector<std::string> opened;
    // Records the addresses instead of opening them, so the test can see what gets through
    // openUrl().
    Platform::setUrlOpener([&](const std::string& u) { opened.push_back(u); });
    struct Case {
        const char* url;
        bool ok;
    } cases[] = {
        {"https://example.com/privacy", true},
        {"http://example.com", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://example.com/a b", false},
        {"https://x.com/\"; rm -rf ~", false},
        {"--help", false},
        {"https://", false},
        {"https:///privacy", false},
        {"http://:8080/", false},
        {"https://?q=1", false},
        {"https://example.com/a\x01b", false},
        {"https://example.com/\x7f", false},
        {"https://example.com\n", false},
        {"https://exa\tmple.com", false},
        {"https://-bad.example.com", false},
        {"https://example.com:80x/", false},
        {"https://user@example.com:8080/a?b=1#c", true},
        {"https://[::1]:8080/", true},
    };
    for (const Case& c : cases) EXPECT_EQ(Platform::openUrl(c.url), c.ok) << c.url;
    // The return value alone is not enough: this shows that the refused addresses never reached
    // the opener, and that the four accepted ones arrived unchanged and in order.
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.com/privacy", "http://example.com",
                                                "https://user@example.com:8080/a?b=1#c", "https://[::1]:8080/"}));
    // The opener refers to the local list, which is gone after this test, and Platform would
    // otherwise keep it.
    Platform::setUrlOpener(nullptr);
}

TEST(PlatformTest, TextAssetsAreReadOnlyFromInsideTheAssetFolder) {
    test::LogCapture logs;
    Platform::setAssetFolder((std::filesystem::path(FURROW_TEST_DIR) / "data" / "assets").string());
    EXPECT_TRUE(Platform::loadTextAsset("build.json").has_value());
    // A path is judged by where it ends up, not by whether it contains "..": this one leads back
    // to build.json inside the folder.
    EXPECT_TRUE(Platform::loadTextAsset("scenes/../build.json").has_value());
    // The third path enters a real subfolder first and then climbs one level too far, so a check
    // of the beginning alone would let it pass.
    for (const char* bad : {"../CMakeLists.txt", "/etc/passwd", "scenes/../../CMakeLists.txt", ""})
        EXPECT_FALSE(Platform::loadTextAsset(bad).has_value()) << bad;
    // Inside the folder but absent: this also gives an empty result.
    EXPECT_FALSE(Platform::loadTextAsset("nothing-here.json").has_value());
}

TEST(PlatformTest, DataFolderOverrideIsCreated) {
    test::TempDir dir;
    // Neither level exists yet. Nothing is written before the check, so the call itself must
    // create both.
    Platform::setDataFolder(dir / "nested/data");
    EXPECT_TRUE(std::filesystem::is_directory(dir / "nested/data"));
    EXPECT_EQ(Platform::dataFolder(), dir / "nested/data");
}

}  // namespace
