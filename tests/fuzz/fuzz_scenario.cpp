// Fuzzes the reading of scenario scripts: each input is script text, split
// into lines and arguments as the driver splits them, and every argument is
// read as a command argument is read (Value::parse and its conversions).
// Only the parsing runs; no command is carried out.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Value.h"
#include "engine/platform/Log.h"
#include "engine/script/Scenario.h"

using namespace furrow;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Log::setEcho(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    while (!text.empty()) {
        const auto end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        std::string error;
        const auto args = Scenario::split(line, &error);
        if (!args) continue;
        for (const std::string& arg : *args) {
            const Value v = Value::parse(arg);
            (void)v.asInt();
            (void)v.asFloat();
            (void)v.asBool();
            (void)v.toString();
        }
    }
    return 0;
}
