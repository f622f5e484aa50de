/*
 * Turns the words of one comparison into an operator, an optional tolerance and the wanted text,
 * then tests the text of a value against them. parse() has to succeed before check() means
 * anything, because it fills in the fields that check() reads. Equality goes through equal(),
 * which picks a loose match or, with a tolerance, a distance; the ordering operators use bound_,
 * worked out once in parse(). Both report a problem as text and success as an empty optional.
 */
#include "engine/script/Expectation.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <sstream>
#include <string_view>

namespace furrow {

namespace {

// The whole text as one number ("inf" and "nan" read as what they say).
std::optional<double> number(std::string_view s) {
    // from_chars accepts a minus sign but no plus, so one leading plus is dropped: "+5" reads as
    // 5.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    double v = 0.0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // Leftover characters refuse the text, as in "5m", and so does a value past a double's range,
    // as in 1e400.
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

// "[1, 2, 3]" and "1 2 3" both read as three numbers; empty when any word is not one.
std::vector<double> numbersIn(const std::string& s) {
    std::string cleaned;
    for (char c : s) cleaned += (c == '[' || c == ']' || c == ',') ? ' ' : c;
    std::istringstream in(cleaned);
    std::vector<double> out;
    std::string word;
    while (in >> word) {
        const auto n = number(word);
        // One bad word empties the whole result, so "3 apples" is text and not the number 3.
        if (!n) return {};
        out.push_back(*n);
    }
    return out;
}

bool allFinite(const std::vector<double>& v) {
    for (double x : v)
        if (!std::isfinite(x)) return false;
    // An empty list counts as not finite, so parse() also refuses wanted text that holds no
    // numbers.
    return !v.empty();
}

// Text compared as numbers when both sides are numbers (so 1 matches 1.0),
// vectors number by number within a millimetre-ish tolerance.
bool looselyEqual(const std::string& have, const std::string& want) {
    if (have == want) return true;
    // For a wanted 200 the allowance is 0.0001 * 200 = 0.02, so 200.01 matches. The max keeps it
    // at 0.0001 for wanted values below 1.
    if (auto a = number(have), b = number(want); a && b)
        return std::abs(*a - *b) <= 1e-4 * std::max(1.0, std::abs(*b));
    const auto a = numbersIn(have), b = numbersIn(want);
    if (a.empty() || a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::abs(a[i] - b[i]) > 1e-3 * std::max(1.0, std::abs(b[i]))) return false;
    return true;
}

// How far apart two numbers or two points are; nothing when they are not both.
std::optional<double> apart(const std::string& have, const std::string& want) {
    const auto a = numbersIn(have), b = numbersIn(want);
    if (a.empty() || a.size() != b.size()) return std::nullopt;
    double sum = 0.0;
    for (size_t i = 0; i < a.size(); ++i) sum += (a[i] - b[i]) * (a[i] - b[i]);
    return std::sqrt(sum);
}

struct OpName {
    const char* text;
    int op;
};
// The rows follow the order of Op: parse() casts op to Op, and describe() and check() use an Op as
// an index here. Change both together.
constexpr OpName kOps[] = {{"==", 0}, {"!=", 1}, {"<", 2}, {"<=", 3}, {">", 4}, {">=", 5}};

bool isTolerance(const std::string& w) { return !w.empty() && w.front() == '~'; }

}  // namespace

std::optional<std::string> Expectation::parse(const std::vector<std::string>& words, Expectation& out) {
    out = Expectation();
    size_t from = 0, to = words.size();
    if (from < to)
        for (const OpName& o : kOps)
            if (words[from] == o.text) {
                out.op_ = static_cast<Op>(o.op);
                ++from;
                break;
            }
    std::optional<std::string> tolWord;
    // A tolerance is taken from one end only. In "~0.1 3 ~0.2" the last word stays in the wanted
    // text, which then is not numeric and is refused below.
    if (from < to && isTolerance(words[from])) tolWord = words[from++];
    else if (to > from && isTolerance(words[to - 1])) tolWord = words[--to];
    if (tolWord) {
        const auto t = number(std::string_view(*tolWord).substr(1));
        if (!t || !std::isfinite(*t) || *t < 0.0)
            return fmt::format("the tolerance must be a number, 0 or more, as in ~0.05 (not {})", *tolWord);
        out.tolerance_ = *t;
    }
    if (from >= to) return std::string("nothing to compare with");
    for (size_t i = from; i < to; ++i) out.want_ += (i > from ? " " : "") + words[i];

    const bool ordering = out.op_ != Op::Equal && out.op_ != Op::NotEqual;
    const auto wanted = numbersIn(out.want_);
    // Ordering needs exactly one number, since bound_ holds just one; "< [1, 2]" stops here.
    if (ordering && (wanted.size() != 1 || !allFinite(wanted)))
        return fmt::format("{} compares with one finite number, not {}", kOps[static_cast<int>(out.op_)].text, out.want_);
    if (ordering) out.bound_ = wanted.front();
    if (out.tolerance_ && !allFinite(wanted))
        return fmt::format("a tolerance needs finite numbers to compare with, not {}", out.want_);
    return std::nullopt;
}

bool Expectation::equal(const std::string& have) const {
    if (!tolerance_) return looselyEqual(have, want_);
    // Texts that are not both numbers, or differ in count, have no distance and so are unequal.
    const auto d = apart(have, want_);
    return d && *d <= *tolerance_;
}

std::string Expectation::describe() const {
    const std::string tol = tolerance_ ? fmt::format("{}", *tolerance_) : "";
    switch (op_) {
        case Op::Equal: return tolerance_ ? fmt::format("within {} of {}", tol, want_) : want_;
        case Op::NotEqual:
            return tolerance_ ? fmt::format("further than {} from {}", tol, want_) : fmt::format("!= {}", want_);
        default: break;
    }
    return fmt::format("{} {}{}", kOps[static_cast<int>(op_)].text, want_, tolerance_ ? " ~" + tol : "");
}

std::optional<std::string> Expectation::check(const std::string& have) const {
    if (op_ == Op::Equal || op_ == Op::NotEqual) {
        // One test serves both operators: == needs equal() to be true, != needs it to be false.
        if (equal(have) == (op_ == Op::Equal)) return std::nullopt;
        std::string away;
        if (tolerance_)
            if (const auto d = apart(have, want_)) away = fmt::format(" ({:.3g} away)", *d);
        return fmt::format("expected {}{}", describe(), away);
    }
    const auto a = number(have);
    if (!a || !std::isfinite(*a)) return fmt::format("not a number, so not {}", describe());
    const double b = bound_;
    // No tolerance means 0, which leaves the bound where it is. With "> 5 ~0.5" the limit is 5 -
    // 0.5 = 4.5, so 4.6 passes.
    const double t = tolerance_.value_or(0.0);
    bool ok = false;
    switch (op_) {
        case Op::Less: ok = *a < b + t; break;
        case Op::LessOrEqual: ok = *a <= b + t; break;
        case Op::Greater: ok = *a > b - t; break;
        case Op::GreaterOrEqual: ok = *a >= b - t; break;
        default: break;
    }
    if (ok) return std::nullopt;
    return fmt::format("expected {}", describe());
}

}  // namespace furrow
