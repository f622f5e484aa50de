/*
 * Sums up measured frames and formats one performance line per interval, next to small readers of
 * the process's own CPU time, memory and age. add() collects totals and frame times until the wall
 * time reaches the interval, then formats the averages and the p99 and calls restart() for the
 * next one. The static readers keep no state and return a fallback value when their source cannot
 * be read.
 */
#include "app/FrameReport.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include <fmt/format.h>
#include <sys/resource.h>
#include <unistd.h>

namespace furrow {
namespace {
constexpr double kMillis = 1000.0;
constexpr double kMegabyte = 1024.0 * 1024.0;
}  // namespace

std::optional<std::string> FrameReport::add(const FrameTimes& frame, std::size_t rssBytes, std::size_t peakRssBytes) {
  if (interval_ <= 0.0) return std::nullopt;
  ++frames_;
  wall_ += frame.wall;
  worst_ = std::max(worst_, frame.wall);
  cpu_ += frame.cpu;
  update_ += frame.update;
  present_ += frame.present;
  if (frameTimes_.size() < kKeptFrames) frameTimes_.push_back(frame.wall);
  // The frame that crosses the limit still counts, so an interval of 5 s may cover 5.02 s; the
  // averages divide by the real sum.
  if (wall_ < interval_) return std::nullopt;
  const double n = frames_;
  // The frame at the 99th percentile: 1 in 100 frames takes longer.
  const std::size_t at = std::min(frameTimes_.size() - 1, std::size_t(double(frameTimes_.size()) * 0.99));
  // nth_element puts just the wanted value in its sorted place, cheaper than a full sort. With 250
  // frames the index is 247, which leaves two frames at least as long behind it. The shuffled
  // order does no harm, as restart() empties the list.
  std::nth_element(frameTimes_.begin(), frameTimes_.begin() + std::ptrdiff_t(at), frameTimes_.end());
  const double p99 = frameTimes_[at];
  std::string line = fmt::format(
      "perf: {:.1f} fps, frame {:.1f} ms (worst {:.1f}, p99 {:.1f}), main thread CPU {:.1f} ms (update+draw {:.1f}, "
      "present {:.1f}), RSS {:.0f} MB (peak {:.0f} MB)",
      n / wall_, wall_ / n * kMillis, worst_ * kMillis, p99 * kMillis, cpu_ / n * kMillis, update_ / n * kMillis,
      present_ / n * kMillis, double(rssBytes) / kMegabyte, double(peakRssBytes) / kMegabyte);
  restart();
  return line;
}

void FrameReport::restart() {
  frames_ = 0;
  wall_ = worst_ = cpu_ = update_ = present_ = 0.0;
  // clear() keeps the reserved memory, so later intervals allocate nothing here.
  frameTimes_.clear();
}

double FrameReport::threadCpuSeconds() {
  timespec t{};
  if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t) != 0) return 0.0;
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

std::size_t FrameReport::residentBytes() {
  // The second field of /proc/self/statm: resident pages.
  std::FILE* f = std::fopen("/proc/self/statm", "r");
  if (!f) return 0;
  unsigned long size = 0, resident = 0;
  const int read = std::fscanf(f, "%lu %lu", &size, &resident);
  std::fclose(f);
  return read == 2 ? std::size_t(resident) * std::size_t(sysconf(_SC_PAGESIZE)) : 0;
}

std::size_t FrameReport::peakResidentBytes() {
  // VmHWM in /proc/self/status is the kernel's exact high-water mark (kB);
  // getrusage's figure is updated lazily, so only a fallback.
  if (std::FILE* f = std::fopen("/proc/self/status", "r")) {
    char line[256];
    unsigned long kilobytes = 0;
    bool found = false;
    while (!found && std::fgets(line, sizeof line, f)) found = std::sscanf(line, "VmHWM: %lu kB", &kilobytes) == 1;
    std::fclose(f);
    if (found) return std::size_t(kilobytes) * 1024;
  }
  rusage usage{};
  if (getrusage(RUSAGE_SELF, &usage) != 0) return 0;
  return std::size_t(usage.ru_maxrss) * 1024;  // Linux reports kilobytes
}

double FrameReport::msSinceProcessStart() {
    std::FILE* f = std::fopen("/proc/self/stat", "r");
    if (!f) return -1.0;
    char buffer[1024];
    const size_t n = std::fread(buffer, 1, sizeof buffer - 1, f);
    std::fclose(f);
    buffer[n] = '\0';
    // The command name may hold spaces: the fields after it start past the last ')'.
    const char* p = std::strrchr(buffer, ')');
    if (!p) return -1.0;
    unsigned long long start = 0;
    // Counting starts at 2, the name just passed, and each space opens the next field, so the
    // twentieth space leads to field 22, the start time in ticks since boot. With 100 ticks a
    // second, 12345 means 123.45 s; a boot clock of 125.00 s then gives 1550 ms.
    int field = 2;
    for (const char* q = p + 1; *q && field < 22; ++q)
        if (*q == ' ' && ++field == 22) start = std::strtoull(q + 1, nullptr, 10);
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    const double ticks = static_cast<double>(sysconf(_SC_CLK_TCK));
    return (static_cast<double>(now.tv_sec) + now.tv_nsec * 1e-9 - static_cast<double>(start) / ticks) * 1000.0;
}

}  // namespace furrow
