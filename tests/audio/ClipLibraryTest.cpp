// The clip library: clips by name, each built once, on first use or by the
// background warm-up, whichever comes first.
#include "engine/audio/ClipLibrary.h"
#include "tests/audio/TestClips.h"
#include "tests/platform/LogCapture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>

namespace furrow {
namespace {

// Each test gets a fresh library of four 64-frame clips whose recipes count their own runs, so a
// test can tell a real build from a lookup of a clip already made.
class ClipLibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"A", "B", "C", "D"}) {
            // Only D passes true for the loop flag that loops() reports. The recipe copies name, a
            // pointer to a string literal, so it stays valid after this loop ends.
            library.add(
                name,
                [this, name] {
                    // This may run on the warm-up worker, so the key must already exist: inserting
                    // one here would race with lookups on the test thread.
                    ++builds[name];
                    return AudioClip::fromFloat(name, testclips::kRate, 1, std::vector<float>(64, 0.25f));
                },
                std::string_view(name) == "D");
        }
    }

    // All four keys go in before any recipe can run. An atomic can be neither copied nor moved, so
    // operator[] makes each counter in place.
    std::map<std::string, std::atomic<int>> builds = [] {
        std::map<std::string, std::atomic<int>> m;
        for (const char* name : {"A", "B", "C", "D"}) m[name] = 0;
        return m;
    }();
    ClipLibrary library;  // after the counters: its worker may still be counting
};

TEST_F(ClipLibraryTest, BuildsEachClipOnceOnFirstUse) {
    EXPECT_TRUE(library.has("A"));
    EXPECT_FALSE(library.isBuilt("A"));
    const AudioClipPtr a = library.get("A");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->name(), "A");
    EXPECT_EQ(library.get("A"), a) << "the same clip every time";
    EXPECT_EQ(builds["A"], 1);
    EXPECT_EQ(builds["B"], 0) << "nothing else built";
    EXPECT_TRUE(library.loops("D"));
    EXPECT_FALSE(library.loops("A"));
    EXPECT_EQ(library.names(), (std::vector<std::string>{"A", "B", "C", "D"}));
}

TEST_F(ClipLibraryTest, BackgroundWarmUpAndMainThreadShareTheBuilds) {
    library.warmUpInBackground();
    const AudioClipPtr c = library.get("C");  // may race the worker for it
    // Without this wait, B or D might still be unbuilt when the checks below read them.
    library.finishWarmUp();
    for (const char* name : {"A", "B", "C", "D"}) {
        EXPECT_TRUE(library.isBuilt(name)) << name;
        EXPECT_EQ(builds[name], 1) << name;
    }
    // The warm-up must keep the clip already handed out, not swap in an equal one.
    EXPECT_EQ(library.get("C"), c);
}

TEST_F(ClipLibraryTest, UnknownNamesAndFailingRecipesGiveNothing) {
    test::LogCapture log;
    EXPECT_EQ(library.get("Nope"), nullptr);
    library.add("Broken", []() -> AudioClipPtr { throw std::runtime_error("no samples"); });
    EXPECT_EQ(library.get("Broken"), nullptr);
    // One error comes from the unknown name and one from the exception, which get() turns into a
    // null clip.
    EXPECT_EQ(log.errors().size(), 2u);
    library.add(testclips::sine(0.1));  // a ready clip under its own name
    EXPECT_TRUE(library.isBuilt("sine") || library.get("sine"));
    EXPECT_EQ(library.get("sine")->name(), "sine");
}

TEST_F(ClipLibraryTest, SilentStandInsKeepTheShapeAndBuildOnlyWhenTheyMust) {
    const ClipShape declared{testclips::kRate, 2, 300};
    int declaredBuilds = 0;
    library.add(
        "Declared",
        [&] {
            ++declaredBuilds;
            return testclips::sine(1.0);
        },
        false, declared);

    const AudioClipPtr d = library.silentStandIn("Declared");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(declaredBuilds, 0) << "a declared shape needs no build";
    EXPECT_FALSE(library.isBuilt("Declared"));
    EXPECT_EQ(d->name(), "Declared");
    EXPECT_EQ(d->shape(), declared);
    EXPECT_FALSE(d->hasSamples());
    // The last valid position: frame 299 of 300, second of two channels.
    EXPECT_EQ(d->sampleAt(299, 1), 0.0f);
    EXPECT_EQ(library.silentStandIn("Declared"), d) << "the same stand-in every time";

    const AudioClipPtr a = library.silentStandIn("A");  // no declared shape: measured on the real clip
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(builds["A"], 1);
    EXPECT_EQ(a->shape(), library.get("A")->shape());
    EXPECT_EQ(builds["A"], 1) << "measuring built the clip get() hands out";

    test::LogCapture log;
    EXPECT_EQ(library.silentStandIn("Nope"), nullptr);
    library.add("Broken", []() -> AudioClipPtr { throw std::runtime_error("no samples"); });
    EXPECT_EQ(library.silentStandIn("Broken"), nullptr);
    // The declared zero frames decide the outcome, although the recipe itself would return a
    // usable clip.
    library.add("Empty", [] { return testclips::sine(1.0); }, false, ClipShape{testclips::kRate, 1, 0});
    EXPECT_EQ(library.silentStandIn("Empty"), nullptr);
    EXPECT_EQ(log.errors().size(), 3u);
}

}  // namespace
}  // namespace furrow
