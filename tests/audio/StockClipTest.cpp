// The synthesized stock sounds: every one is there by name, audible, not
// clipped, of a sensible length, the same on every build, and the loops join
// up without a click.
#include "engine/audio/ClipLibrary.h"
#include "engine/audio/synth/StockClips.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace furrow::synth {
void PrintTo(const StockClip& c, std::ostream* os) { *os << c.name; }
}  // namespace furrow::synth

namespace furrow {
namespace {

struct Stats {
    double rms = 0.0;
    double peak = 0.0;
    double stepRms = 0.0;  // RMS of the change from one sample to the next
};

Stats measure(const AudioClip& c) {
    Stats s;
    double sum = 0.0, steps = 0.0;
    const std::size_t n = c.frameCount();
    for (std::size_t i = 0; i < n; ++i) {
        const double x = c.sampleAt(i);
        sum += x * x;
        s.peak = std::max(s.peak, std::abs(x));
        if (i > 0) {
            const double d = x - c.sampleAt(i - 1);
            steps += d * d;
        }
    }
    s.rms = std::sqrt(sum / static_cast<double>(n));
    s.stepRms = std::sqrt(steps / static_cast<double>(n - 1));
    return s;
}

TEST(StockClips, TheLibraryHoldsEverySoundTheGameNames) {
    const std::vector<std::string> expected = {"ButtonClick", "Typing", "Victory", "LevelComplete", "LevelFailed",
                                               "ReviveTimer", "EngineHum", "MenuMusic", "GameplayBackground",
                                               "Song1", "Song2", "Song3", "Coin", "Splash", "Confetti",
                                               "ForkLoad"};
    ClipLibrary& lib = ClipLibrary::shared();
    for (const auto& name : expected) EXPECT_TRUE(lib.has(name)) << name;
    EXPECT_EQ(lib.names().size(), expected.size());
    for (const char* loop : {"EngineHum", "MenuMusic", "GameplayBackground", "Song1", "Song2", "Song3"})
        EXPECT_TRUE(lib.loops(loop)) << loop;
    EXPECT_FALSE(lib.loops("Victory"));
}

TEST(StockClips, BuildingIsDeterministic) {
    for (const char* name : {"EngineHum", "LevelComplete", "Confetti"}) {
        const auto a = synth::buildStockClip(name);
        const auto b = synth::buildStockClip(name);
        ASSERT_TRUE(a && b);
        EXPECT_TRUE(std::ranges::equal(a->int16Samples(), b->int16Samples())) << name;
    }
    EXPECT_EQ(synth::buildStockClip("NotASound"), nullptr);
}

class StockClip : public ::testing::TestWithParam<synth::StockClip> {};

TEST_P(StockClip, IsAudibleUnclippedAndLoopsCleanly) {
    const synth::StockClip& info = GetParam();
    const AudioClipPtr clip = ClipLibrary::shared().get(info.name);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name(), info.name);
    EXPECT_EQ(clip->channelCount(), 1);
    EXPECT_EQ(clip->sampleRate(), synth::kSampleRate);
    const Stats s = measure(*clip);
    EXPECT_GT(s.rms, 0.02) << "audible";
    EXPECT_LE(s.peak, 0.95) << "headroom left, nothing clipped";
    EXPECT_GT(s.peak, 0.3);

    const bool music = info.name.starts_with("Song") || info.name == "MenuMusic" || info.name == "GameplayBackground";
    if (music) {
        EXPECT_GE(clip->length(), 15.0);
        EXPECT_LE(clip->length(), 30.0);
    } else {
        EXPECT_LE(clip->length(), 6.0);
    }

    const std::size_t n = clip->frameCount();
    if (info.loops) {
        // Coming round from the last sample to the first is no bigger a step
        // than the clip's ordinary sample-to-sample steps.
        const double seam = std::abs(clip->sampleAt(0) - clip->sampleAt(n - 1));
        EXPECT_LE(seam, 3.0 * s.stepRms) << "seam " << seam << " typical step " << s.stepRms;
        // Nor does it fall into a dead gap before coming round: the last tenth
        // of a second still sounds (music ends its bar, the hum runs on).
        const std::size_t edge = static_cast<std::size_t>(0.1 * clip->sampleRate());
        double tail = 0.0;
        for (std::size_t i = n - edge; i < n; ++i) tail += double(clip->sampleAt(i)) * clip->sampleAt(i);
        EXPECT_GT(std::sqrt(tail / static_cast<double>(edge)), 0.01);
    } else {
        EXPECT_EQ(clip->sampleAt(n - 1), 0.0f) << "one-shots fade out to silence";
    }
}

// Headless play hands the simulated device silent clips of the declared
// shape, so a declared length that drifted from the rendered one would end
// songs and jingles at the wrong moment there.
TEST_P(StockClip, DeclaresTheShapeItBuilds) {
    const synth::StockClip& info = GetParam();
    const auto declared = synth::stockClipShape(info.name);
    ASSERT_TRUE(declared);
    EXPECT_EQ(*declared, synth::buildStockClip(info.name)->shape());
    EXPECT_EQ(ClipLibrary::shared().silentStandIn(info.name)->shape(), *declared);
}

INSTANTIATE_TEST_SUITE_P(Each, StockClip, ::testing::ValuesIn(synth::stockClips()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace furrow

namespace furrow {
namespace {

TEST(StockSongs, TunesStayInKeyMoveSinglyAndComeHome) {
    for (const char* name : {"MenuMusic", "GameplayBackground", "Song1", "Song2", "Song3"}) {
        SCOPED_TRACE(name);
        const auto plan = synth::stockSongPlan(name);
        ASSERT_TRUE(plan);
        const auto tune = synth::melodyOf(*plan);
        ASSERT_GE(tune.size(), plan->chords.size()) << "at least a note a bar";
        for (std::size_t i = 0; i < tune.size(); ++i) {
            const int semis = (static_cast<int>(tune[i].pitch) - plan->tonic) % 12;
            const int inKey[] = {0, 2, 4, 5, 7, 9, 11};
            EXPECT_TRUE(std::ranges::find(inKey, (semis + 12) % 12) != std::end(inKey)) << "note " << i;
            if (i > 0) {
                EXPECT_LE(std::abs(tune[i].pitch - tune[i - 1].pitch), 12.0f) << "no leap past an octave";
            }
            EXPECT_GE(tune[i].start, 0.0);
            EXPECT_LE(tune[i].start + tune[i].length, synth::songSeconds(*plan) + 1e-9);
        }
        EXPECT_EQ((static_cast<int>(tune.back().pitch) - plan->tonic) % 12, 0) << "the loop closes on the tonic";
        EXPECT_GE(tune.back().length, 60.0 / plan->bpm * 2) << "and rests there";
    }
}

}  // namespace
}  // namespace furrow
