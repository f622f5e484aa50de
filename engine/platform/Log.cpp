#include "engine/platform/Log.h"

#include <cstdio>
#include <deque>

namespace furrow {
namespace {
std::deque<LogRecord> g_ring;
uint64_t g_seq = 0;
bool g_echo = true;
constexpr size_t kRing = 4096;
}  // namespace

void logLine(LogLevel level, std::string_view text) {
    g_ring.push_back({++g_seq, level, std::string(text)});
    if (g_ring.size() > kRing) g_ring.pop_front();
    if (g_echo) std::fprintf(stderr, "%s%.*s\n", level == LogLevel::Error ? "[error] " : "", int(text.size()), text.data());
}

std::vector<LogRecord> Log::since(uint64_t& cursor) {
    std::vector<LogRecord> out;
    for (const auto& r : g_ring)
        if (r.seq > cursor) out.push_back(r);
    cursor = g_seq;
    return out;
}

void Log::setEcho(bool e) { g_echo = e; }

}  // namespace furrow
