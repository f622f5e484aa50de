#pragma once
// The argument of an operation called by name: what a UI binding, scene data
// or a scenario script can pass. Nothing, or one bool, int, float or string.
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace furrow {

enum class ValueKind { None, Bool, Int, Float, String };

class Value {
public:
    Value() = default;
    Value(bool b) : v_(b) {}
    Value(int i) : v_(i) {}
    Value(float f) : v_(f) {}
    Value(double d) : v_(static_cast<float>(d)) {}
    Value(std::string s) : v_(std::move(s)) {}
    Value(const char* s) : v_(std::string(s)) {}

    ValueKind kind() const { return static_cast<ValueKind>(v_.index()); }
    bool isNone() const { return kind() == ValueKind::None; }

    // Conversions used when a binding's value feeds an operation of another
    // kind (a slider's float into an int operation, a toggle's bool into a
    // float one). Strings convert only when they spell a number or a bool;
    // a float converts to an int only when it rounds to one in range.
    std::optional<bool> asBool() const;
    std::optional<int> asInt() const;
    std::optional<float> asFloat() const;
    std::string toString() const;

    // Reads a text argument the way a script writes it: "true"/"false", an
    // int, a float, or else the text itself. Empty text is None.
    static Value parse(std::string_view text);

    friend bool operator==(const Value&, const Value&) = default;

private:
    std::variant<std::monostate, bool, int, float, std::string> v_;
};

const char* valueKindName(ValueKind k);

}  // namespace furrow
