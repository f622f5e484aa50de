// What the window loop adds up and when it tidies memory, on simulated
// frame times: the frame-time report (`furrow --fps`) and the heap trim after
// a scene starts; and the mute while the window is in the background.
#include <gtest/gtest.h>

#include <string>

#include "app/BackgroundMute.h"
#include "app/FrameReport.h"
#include "app/MemoryTrim.h"
#include "engine/audio/AudioSystem.h"

using namespace furrow;

namespace {
constexpr std::size_t kMegabyte = 1024 * 1024;
}

TEST(FrameReport, OneLinePerIntervalWithTheAveragesOfItsFrames) {
  FrameReport report(2.0);
  // Seven 250 ms frames and one of 250 ms with a slow present: 2 s in all.
  const FrameTimes usual{0.25, 0.010, 0.008, 0.002};
  for (int i = 0; i < 7; ++i) EXPECT_FALSE(report.add(usual, 100 * kMegabyte, 120 * kMegabyte)) << "frame " << i;
  const auto line = report.add(FrameTimes{0.25, 0.010, 0.008, 0.010}, 100 * kMegabyte, 120 * kMegabyte);
  ASSERT_TRUE(line);
  EXPECT_EQ(*line,
            "perf: 4.0 fps, frame 250.0 ms (worst 250.0, p99 250.0), main thread CPU 10.0 ms (update+draw 8.0, "
            "present 3.0), RSS 100 MB (peak 120 MB)");

  // The next interval starts afresh: its worst frame is its own.
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(report.add(FrameTimes{0.5, 0, 0, 0}, 0, 0));
  const auto next = report.add(FrameTimes{0.5, 0, 0, 0}, 0, 0);
  ASSERT_TRUE(next);
  EXPECT_NE(next->find("2.0 fps, frame 500.0 ms (worst 500.0, p99 500.0)"), std::string::npos) << *next;
}

TEST(FrameReport, P99IsTheFrameThatOneInAHundredExceeds) {
  FrameReport report(2.0);
  // 198 frames of 10 ms and two of 40 ms: 1 in 100 is slower than the p99.
  std::optional<std::string> line;
  for (int i = 0; i < 200 && !line; ++i)
    line = report.add(FrameTimes{i == 50 || i == 150 ? 0.040 : 0.0098, 0, 0, 0}, 0, 0);
  ASSERT_TRUE(line);
  EXPECT_NE(line->find("(worst 40.0, p99 40.0)"), std::string::npos) << *line;
  report = FrameReport(2.0);
  line.reset();
  for (int i = 0; i < 300 && !line; ++i) line = report.add(FrameTimes{i == 50 ? 0.040 : 0.0098, 0, 0, 0}, 0, 0);
  ASSERT_TRUE(line);
  EXPECT_NE(line->find("(worst 40.0, p99 9.8)"), std::string::npos) << "one slow frame in 200 is under 1 in 100: " << *line;
}

TEST(FrameReport, StaysQuietWhenOff) {
  FrameReport off(0.0);
  for (int i = 0; i < 100; ++i) EXPECT_FALSE(off.add(FrameTimes{1.0, 0, 0, 0}, 0, 0));
}

TEST(MemoryTrim, TrimsWhenASceneStartsAndOnceMoreWhenItHasSettled) {
  MemoryTrim trim;
  EXPECT_TRUE(trim.frame(0)) << "the first scene";
  for (int i = 1; i < MemoryTrim::kSettleFrames; ++i) EXPECT_FALSE(trim.frame(0)) << "frame " << i;
  EXPECT_TRUE(trim.frame(0)) << "after the first frames' uploads and compiles";
  for (int i = 0; i < 3 * MemoryTrim::kSettleFrames; ++i) EXPECT_FALSE(trim.frame(0));
  EXPECT_TRUE(trim.frame(1)) << "another scene";
  EXPECT_FALSE(trim.frame(1));
  EXPECT_TRUE(trim.frame(2)) << "the same level started again is a scene start too";
}

// The window in the background mutes through a hold of its own: coming back
// gives back only that, not an advert's or the sound switch's mute.
TEST(BackgroundMute, FallsSilentAndGivesBackOnlyItsOwnMute) {
  Engine engine;
  AudioSystem& audio = AudioSystem::install(engine, AudioBackend::Simulated);
  BackgroundMute mute;
  mute.focusChanged(engine, false);
  mute.focusChanged(engine, false);  // a second loss changes nothing
  EXPECT_TRUE(mute.muted());
  EXPECT_FLOAT_EQ(audio.masterVolume(), 0.0f);
  mute.focusChanged(engine, true);
  EXPECT_FALSE(mute.muted());
  EXPECT_FLOAT_EQ(audio.masterVolume(), 1.0f);

  Hold soundOff = audio.holdVolume(VolumeHold::SoundOff, 0.0f);
  mute.focusChanged(engine, false);
  mute.focusChanged(engine, true);
  EXPECT_FLOAT_EQ(audio.masterVolume(), 0.0f) << "the sound switch still holds it down";
  soundOff.release();
  EXPECT_FLOAT_EQ(audio.masterVolume(), 1.0f);
}
