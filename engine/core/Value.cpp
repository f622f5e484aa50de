/*
 * Converts one small variant value between bool, int, float and string, and reads such a value
 * from text. Each accessor switches on the held kind and answers nullopt when no sensible
 * conversion exists, so callers must check before use. Strings go through two strict parsers,
 * which parse() also uses to choose a kind for script text.
 */
#include "engine/core/Value.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <fmt/format.h>

namespace furrow {

namespace {
// The whole text must be the number: "12px" stops early and fails, as do empty text, leading
// spaces and values beyond int.
std::optional<int> parseInt(std::string_view s) {
    int out = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    if (ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
    return out;
}
// from_chars accepts "inf" and "nan", so the finite check is what keeps them out.
std::optional<float> parseFloat(std::string_view s) {
    float out = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    if (ec != std::errc() || p != s.data() + s.size() || !std::isfinite(out)) return std::nullopt;
    return out;
}
}  // namespace

std::optional<bool> Value::asBool() const {
    switch (kind()) {
        case ValueKind::Bool: return std::get<bool>(v_);
        case ValueKind::Int: return std::get<int>(v_) != 0;
        case ValueKind::Float: return std::get<float>(v_) != 0.0f;
        case ValueKind::String: {
            const auto& s = std::get<std::string>(v_);
            if (s == "true" || s == "on" || s == "1") return true;
            if (s == "false" || s == "off" || s == "0") return false;
            return std::nullopt;
        }
        case ValueKind::None: break;
    }
    return std::nullopt;
}

std::optional<int> Value::asInt() const {
    switch (kind()) {
        case ValueKind::Bool: return std::get<bool>(v_) ? 1 : 0;
        case ValueKind::Int: return std::get<int>(v_);
        case ValueKind::Float: {
            // 99999999999 reads as a float; it must not wrap into some other int.
            const float f = std::get<float>(v_);
            // 2147483648 is exact as a float while the largest int is not, so the upper bound is
            // exclusive. Testing first keeps lround within its range.
            if (!std::isfinite(f) || f < -2147483648.0f || f >= 2147483648.0f) return std::nullopt;
            // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
            const long r = std::lround(f);
            if (r < std::numeric_limits<int>::min() || r > std::numeric_limits<int>::max()) return std::nullopt;
            return static_cast<int>(r);
        }
        // No rounding for text: the string "2.5" gives nullopt, while the float 2.5 gives 3.
        case ValueKind::String: return parseInt(std::get<std::string>(v_));
        case ValueKind::None: break;
    }
    return std::nullopt;
}

std::optional<float> Value::asFloat() const {
    switch (kind()) {
        case ValueKind::Bool: return std::get<bool>(v_) ? 1.0f : 0.0f;
        case ValueKind::Int: return static_cast<float>(std::get<int>(v_));
        case ValueKind::Float: return std::get<float>(v_);
        case ValueKind::String: return parseFloat(std::get<std::string>(v_));
        case ValueKind::None: break;
    }
    return std::nullopt;
}

std::string Value::toString() const {
    switch (kind()) {
        case ValueKind::None: return "";
        case ValueKind::Bool: return std::get<bool>(v_) ? "true" : "false";
        case ValueKind::Int: return std::to_string(std::get<int>(v_));
        case ValueKind::Float: return fmt::format("{}", std::get<float>(v_));
        case ValueKind::String: return std::get<std::string>(v_);
    }
    return "";
}

Value Value::parse(std::string_view text) {
    if (text.empty()) return Value();
    if (text == "true") return Value(true);
    if (text == "false") return Value(false);
    // Int goes first because "5" would also parse as a float. "99999999999" overflows int and
    // falls through to Float.
    if (auto i = parseInt(text)) return Value(*i);
    if (auto f = parseFloat(text)) return Value(*f);
    return Value(std::string(text));
}

const char* valueKindName(ValueKind k) {
    switch (k) {
        case ValueKind::None: return "nothing";
        case ValueKind::Bool: return "bool";
        case ValueKind::Int: return "int";
        case ValueKind::Float: return "float";
        case ValueKind::String: return "string";
    }
    return "?";
}

}  // namespace furrow
