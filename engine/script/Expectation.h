#pragma once
// What one `expect` of a scenario script asks of a value, read from the words
// after the thing being checked:
//
//   [==|!=|<|<=|>|>=] [~tolerance] <value...> [~tolerance]
//
//   expect /Tractor position ~0.05 [1, 0, 2]     within 5 cm of the point
//   expect /Game GamePlayManager.coins >= 100
//   expect clock speed == 1
//   expect /Bar Slider.value == 0.5 ~0.01
//
// `==` (the default) compares numbers and vectors number by number, loosely
// (a part in ten thousand, a millimetre for vectors); anything else as text.
// A tolerance makes == mean "no further than the tolerance": for a single
// number the difference, for a vector the distance between the two points.
// != is the opposite of ==. <, <=, >, >= compare single numbers; a tolerance
// loosens them by that much (< 3 ~0.1 passes below 3.1).
#include <optional>
#include <string>
#include <vector>

namespace furrow {

class Expectation {
public:
    // Reads the words; an error text when they make no comparison.
    static std::optional<std::string> parse(const std::vector<std::string>& words, Expectation& out);

    // Nothing when `have` (the text a value reads as) meets the expectation;
    // otherwise what is wrong, to follow "<what> = <have>" in a failure.
    std::optional<std::string> check(const std::string& have) const;

    // A plain "== value" with no tolerance: failures then say only what was found.
    bool plain() const { return op_ == Op::Equal && !tolerance_; }
    const std::string& value() const { return want_; }

private:
    enum class Op { Equal, NotEqual, Less, LessOrEqual, Greater, GreaterOrEqual };
    bool equal(const std::string& have) const;
    std::string describe() const;

    Op op_ = Op::Equal;
    std::optional<double> tolerance_;
    std::string want_;
    double bound_ = 0.0;  // the number <, <=, > and >= compare with
};

}  // namespace furrow
