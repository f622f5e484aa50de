#pragma once
// The window loop's frame-time report (`furrow --perf-log`): every few seconds of
// play one log line with the frame rate, the average and worst frame, where
// the main thread's time went and the process's memory, e.g.
//
//   perf: 34.1 fps, frame 29.3 ms (worst 41.0, p99 40.2), main thread CPU 8.8 ms
//         (update+draw 7.9, present 0.9), RSS 162 MB (peak 204 MB)
//
// p99 is the frame time 99 in 100 frames of the interval stay within.
//
// The loop hands in what it measured; the report only adds it up, so it runs
// the same on a simulated clock in tests.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace furrow {

// One frame as the window loop measured it, in seconds.
struct FrameTimes {
  double wall = 0.0;     // start of this frame to the start of the next
  double cpu = 0.0;      // main-thread CPU time in that span
  double update = 0.0;   // wall time inside Engine::frame (game, submission, GL calls)
  double present = 0.0;  // wall time inside the buffer swap
};

class FrameReport {
 public:
  // A line every `interval` seconds of wall time; 0 or less never reports.
  explicit FrameReport(double interval) : interval_(interval) { frameTimes_.reserve(kKeptFrames); }

  // Adds a frame; returns the report line when the interval is full, and
  // starts the next interval.
  std::optional<std::string> add(const FrameTimes& frame, std::size_t rssBytes, std::size_t peakRssBytes);

  // The main thread's CPU clock and the process's resident memory, read
  // from the operating system (0 where it does not tell).
  static double threadCpuSeconds();
  static std::size_t residentBytes();
  static std::size_t peakResidentBytes();
  // Milliseconds since the kernel started this process (exec), from
  // /proc/self/stat (clock ticks of 10 ms); -1 where /proc is not there.
  static double msSinceProcessStart();

 private:
  // Frame times kept for the p99 (an interval of more frames than this
  // counts its first ones only): room for 10 s at 400 fps, made once.
  static constexpr std::size_t kKeptFrames = 4096;

  void restart();

  double interval_;
  int frames_ = 0;
  double wall_ = 0.0, worst_ = 0.0, cpu_ = 0.0, update_ = 0.0, present_ = 0.0;
  std::vector<double> frameTimes_;
};

}  // namespace furrow
