/*
 * Plays a text script against a live engine: run() cuts the text into lines, split() cuts a line
 * into words, and execute() hands them to the command registered under the first word. A command
 * returns nothing on success or an error text, and the first error ends the run with the script's
 * name and line in front. The object commands share one chain of lookups, path to object to
 * component to field, while expect feeds what readText() gives to an Expectation through
 * compare(). No frame runs between lines; time passes inside commands such as advance, frames,
 * until and load. The commands share the engine, the output stream, the two log cursors and the
 * quit flag.
 */
#include "engine/script/Scenario.h"

#include <fmt/format.h>

#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <ostream>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/core/PlainText.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Log.h"
#include "engine/platform/Platform.h"
#include "engine/platform/WallClock.h"
#include "engine/scene/SceneLoader.h"
#include "engine/script/Expectation.h"
#include "engine/script/FieldNumbers.h"
#include "engine/settings/SettingsStore.h"

namespace furrow {

namespace {
// A whole number: nothing for text that is not one, or one past 32 bits.
std::optional<int> toInt(std::string_view s) {
    // from_chars takes no leading plus or blank, so "+5" is not an int here although readNumber
    // accepts it.
    int v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // Both tests are needed: 99999999999 sets ec, but "12abc" parses as 12 without an error and
    // shows only in end stopping early. Empty text sets ec too.
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}
// Exact, lower-case words only; anything else, such as "True", gives nothing, so callers can tell
// a mistyped word from false.
std::optional<bool> toBool(std::string_view s) {
    if (s == "true" || s == "on" || s == "1") return true;
    if (s == "false" || s == "off" || s == "0") return false;
    return std::nullopt;
}
// A stored value as text, whichever type it was written with.
std::string prefText(const SettingsStore& store, const std::string& key) {
    // A missing key is a value, not an error, so a script can print it or expect it by this very
    // text.
    if (!store.hasKey(key)) return "(not set)";
    return store.getText(key);
}
// Rebuilds an argument from its words with one space between them: the quotes are gone and
// unquoted runs of blanks have shrunk to one. Empty when there is no word at `from`.
std::string joinFrom(const Scenario::Args& a, size_t from) {
    std::string s;
    for (size_t i = from; i < a.size(); ++i) s += (i > from ? " " : "") + a[i];
    return s;
}
// Number text the engine would wrap (a whole number past 32 bits) or lose
// (past a float's range) when it turns it into an int or a float.
std::optional<std::string> numberOutOfRange(const std::string& text) {
    // Nothing comes back both for a number that fits and for text that is no number, so a caller
    // that needs a number must check that itself. 1e400 reads as infinity here and is caught by
    // the finite test below.
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    if (text.empty() || end != text.c_str() + text.size()) return std::nullopt;  // not a number: text
    // Only signs and digits count as whole. 3000000000 is refused as an int, while 3000000000.0
    // has a dot, so it is held only to a float's range.
    const bool whole = text.find_first_not_of("+-0123456789") == std::string::npos;
    if (whole && (v < INT_MIN || v > INT_MAX))
        return fmt::format("{} is out of range for an int ({} to {})", text, INT_MIN, INT_MAX);
    if (!std::isfinite(v) || std::abs(v) > FLT_MAX)
        return fmt::format("{} is out of range for a number (finite, up to {:g} either way)", text, FLT_MAX);
    return std::nullopt;
}
// Destroyed means asked to go (it, or an object it sits under), whether or
// not the end of the frame has taken it away yet.
bool destroyed(const Object& o) {
    for (const Object* p = &o; p; p = p->parent())
        if (p->destroyPending()) return true;
    return false;
}
}  // namespace

// Reads the whole of `text` as a number from lo to hi, both ends included. `out` is written only
// on success, and `what` names the number in the error.
std::optional<std::string> Scenario::readNumber(std::string_view text, double lo, double hi, std::string_view what,
                                                double& out) {
    std::string_view digits = text;
    // from_chars reads a minus but not a plus, and steps such as "+2" (from "+2h") need one.
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    double v = 0.0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
    const bool number = ec == std::errc() && end == digits.data() + digits.size() && !digits.empty();
    // from_chars also accepts "inf" and "nan". A NaN is neither below lo nor above hi, so the
    // range test alone would let it through.
    if (!number || !std::isfinite(v) || v < lo || v > hi)
        return fmt::format("{} must be a number from {} to {}, not {}", what, lo, hi, text);
    out = v;
    return std::nullopt;
}

Scenario::Scenario(Engine& engine, std::ostream& out) : engine_(engine), out_(out) {
    // Taken before any command can run, so log checks start from this point. `expect log` searches
    // from logCursor_ and `log` prints from printCursor_.
    logCursor_ = Log::latest();
    printCursor_ = logCursor_;
    addBuiltins();
}

void Scenario::add(std::string name, std::string usage, Command command) {
    // A later add() under the same name replaces the earlier command. The built-ins are added in
    // the constructor, so a caller can replace those too.
    commands_[std::move(name)] = Entry{std::move(usage), std::move(command)};
}

bool Scenario::has(std::string_view name) const { return commands_.find(name) != commands_.end(); }

// Words end at spaces or tabs, and a word that starts with a quote runs to the next unescaped
// quote: `echo "a b" c` gives echo, a b and c. A quote inside a word is an ordinary character, and
// "" gives an empty word, which is kept. Nothing is returned when a quote stays open.
std::optional<Scenario::Args> Scenario::split(std::string_view line, std::string* error) {
    Args out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        // Blanks at the end of the line lead here; going on would read line[i] past the end.
        if (i >= line.size()) break;
        std::string word;
        if (line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char c = line[i++];
                // A backslash gives the next character as it is, so \" is a quote and \n is just
                // the letter n. As the last character of the line it stands for itself, and the
                // word then counts as not closed.
                if (c == '\\' && i < line.size()) word += line[i++];
                else if (c == '"') {
                    closed = true;
                    break;
                } else word += c;
            }
            if (!closed) {
                if (error) *error = "a quoted argument is not closed";
                return std::nullopt;
            }
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t') word += line[i++];
        }
        out.push_back(std::move(word));
    }
    return out;
}

Scenario::Result Scenario::runFile(const std::string& path) {
    // Binary mode leaves the bytes as they are, so a line may still end in \r; run() takes that
    // off.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Result r;
        r.ok = false;
        r.error = fmt::format("{}: cannot read the script", escapedForTerminal(path));
        return r;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return run(text.str(), path);
}

// Runs the lines in order until one fails, the text ends or a command sets quit_. quit_ is not
// cleared here, so after a quit another run() on the same Scenario executes nothing and reports
// quit again.
Scenario::Result Scenario::run(std::string_view text, std::string_view name) {
    Result r;
    // A binary file given by mistake is said to be one, not read line by line.
    if (auto why = notPlainText(text)) {
        r.ok = false;
        r.error = fmt::format("{}: not a text file ({})", escapedForTerminal(name), *why);
        return r;
    }
    int lineNo = 0;
    size_t pos = 0;
    // Allowing pos to equal the size lets empty text, or the empty rest after a final newline,
    // pass through once as a blank line.
    while (pos <= text.size() && !quit_) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        // Counted before blank and comment lines are skipped, so the number in an error, from 1,
        // is the line's place in the text.
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        size_t first = line.find_first_not_of(" \t");
        // A # starts a comment only as the first character after the indent; later in a line it
        // belongs to a word.
        if (first == std::string_view::npos || line[first] == '#') {
            if (end == text.size()) break;
            continue;
        }
        std::string splitError;
        auto args = split(line, &splitError);
        std::optional<std::string> error;
        if (!args) error = splitError;
        else error = execute(*args);
        if (error) {
            r.ok = false;
            r.line = lineNo;
            // Escaped: the line and what it named reach a terminal.
            r.error = fmt::format("{}:{}: {}: {}", escapedForTerminal(name), lineNo,
                                  escapedForTerminal(line.substr(first)), escapedForTerminal(*error));
            return r;
        }
        if (end == text.size()) break;
    }
    r.quit = quit_;
    return r;
}

// Also called by until with the words after its limit, so a command can be nested in another. No
// words at all count as success.
std::optional<std::string> Scenario::execute(const Args& args) {
    if (args.empty()) return std::nullopt;
    auto it = commands_.find(args[0]);
    if (it == commands_.end()) {
        std::string known;
        for (const auto& [n, e] : commands_) known += (known.empty() ? "" : ", ") + n;
        return fmt::format("unknown command (known: {})", known);
    }
    return it->second.command(args);
}

// `out` is set either way and is null after an error.
std::optional<std::string> Scenario::findObject(std::string_view path, Object*& out) const {
    out = engine_.find(path);
    if (!out) return fmt::format("no object {}", path);
    return std::nullopt;
}

// A name that is no component type and an object without such a component get separate errors, so
// a typing slip is not taken for a missing component.
std::optional<std::string> Scenario::findComponent(Object& o, std::string_view type, Component*& out) const {
    const TypeInfo* info = TypeRegistry::global().find(type);
    if (!info || !info->isComponent) return fmt::format("no component type {}", type);
    out = o.getComponent(*info);
    if (!out) return fmt::format("{} has no {}", o.path(), type);
    return std::nullopt;
}

// Splits at the first dot: GamePlayManager.coins is the component GamePlayManager and its field
// coins. The result points into the live component, so use it at once and look it up again after
// running frames, which may destroy the object.
std::optional<std::string> Scenario::findField(std::string_view path, std::string_view compField, FieldRef& out) const {
    size_t dot = compField.find('.');
    if (dot == std::string_view::npos) return fmt::format("\"{}\" should read Component.field", compField);
    Object* o = nullptr;
    if (auto e = findObject(path, o)) return e;
    if (auto e = findComponent(*o, compField.substr(0, dot), out.component)) return e;
    const TypeInfo& info = out.component->typeInfo();
    out.field = info.findField(compField.substr(dot + 1));
    if (!out.field) return fmt::format("{} has no field {}", info.name, compField.substr(dot + 1));
    out.address = out.field->address(info.self(out.component));
    return std::nullopt;
}

// Tries the word "clock" as a path first, then the three plain words, then a component's switch,
// and last a field. The plain words cannot hide a field, since a field is always written with a
// dot.
Scenario::Text Scenario::readText(std::string_view path, std::string_view what) const {
    Text t;
    auto fail = [&](std::string error) {
        t.ok = false;
        t.error = std::move(error);
        return t;
    };
    if (path == "clock") return clockText(what);
    if (what == "active" || what == "position" || what == "exists") {
        Object* o = engine_.find(path);
        // The engine may still find an object that is already asked to go. It counts as gone:
        // exists and active read false, while position, which has no value to give, is an error.
        const bool here = o && !destroyed(*o);
        if (what == "exists") t.value = here ? "true" : "false";
        else if (what == "active") t.value = here && o->activeInHierarchy() ? "true" : "false";  // an absent object reads as inactive
        else if (!here) return fail(o ? fmt::format("{} was destroyed", path) : fmt::format("no object {}", path));
        else {
            const glm::vec3 p = o->transform().position();
            // Written as a list, such as [1, 0, 2], the form in which an expectation gives a
            // point.
            t.value = fmt::format("[{}, {}, {}]", p.x, p.y, p.z);
        }
        return t;
    }
    FieldRef f;
    if (what.ends_with(".enabled")) {
        // A component's switch, unless the type has a field of that name.
        Object* o = nullptr;
        Component* c = nullptr;
        if (auto e = findObject(path, o)) return fail(*e);
        // The 8 is the length of ".enabled", so Slider.enabled leaves Slider.
        if (auto e = findComponent(*o, what.substr(0, what.size() - 8), c)) return fail(*e);
        // If the type has its own field called enabled, the text falls through to findField() and
        // that field is read instead.
        if (!c->typeInfo().findField("enabled")) {
            t.value = c->enabled() ? "true" : "false";
            return t;
        }
    }
    if (auto e = findField(path, what, f)) return fail(*e);
    t.value = SceneLoader::fieldText(*f.field->type, f.address);
    return t;
}

// Values are rounded as text before anything compares them: a time of 1.23456 reads as 1.2346, so
// a tolerance finer than four decimals has no use.
Scenario::Text Scenario::clockText(std::string_view what) const {
    const Clock& c = engine_.clock();
    Text t;
    if (what == "time") t.value = fmt::format("{:.4f}", c.time());
    else if (what == "real") t.value = fmt::format("{:.4f}", c.realTime());
    else if (what == "speed") t.value = fmt::format("{:g}", c.speed());
    else if (what == "frames") t.value = fmt::format("{}", c.frameCount());
    else if (what == "wall") t.value = WallClock::localText(WallClock::now());
    else {
        t.ok = false;
        t.error = fmt::format("the clock has time, real, speed, frames and wall, not {}", what);
    }
    return t;
}

// `what` is the index in `a` where the comparison starts. In "expect /Bar Slider.value == 0.5"
// that is 3, the ==. Callers check the word count first, as a start past the end of `a` would be
// invalid.
std::optional<std::string> Scenario::compare(const Args& a, size_t what, const std::string& name,
                                             const std::function<Text()>& read) const {
    Expectation want;
    // Parsed before the value is read, so a badly written comparison is reported as such even when
    // the object is missing too.
    if (auto e = Expectation::parse(Args(a.begin() + static_cast<std::ptrdiff_t>(what), a.end()), want)) return e;
    const Text text = read();
    if (!text.ok) return text.error;
    const auto wrong = want.check(text.value);
    if (!wrong) return std::nullopt;
    // A plain comparison already shows the wanted value in the script line that run() puts before
    // the error, so only the value found is given.
    if (want.plain()) return fmt::format("{} = {}", name, text.value);
    return fmt::format("{} = {}, {}", name, text.value, *wrong);
}

void Scenario::addBuiltins() {
    addClockCommands();
    addWallClockCommand();
    addObjectCommands();
    addPrefCommands();
    addExpectCommand();
    addOtherCommands();
}

// `n` counts the command word itself, so "frames 5" has 2. Extra words are not refused here.
std::optional<std::string> Scenario::need(const Args& a, size_t n, std::string_view usage) {
    if (a.size() < n) return fmt::format("usage: {}", usage);
    return std::nullopt;
}

void Scenario::addClockCommands() {
    add("advance", "advance <seconds> [real]", [this](const Args& a) -> std::optional<std::string> {
        if (auto e = need(a, 2, "advance <seconds> [real]")) return e;
        double s = 0.0;
        if (auto e = readNumber(a[1], 0.0, kMaxSeconds, "the time in seconds", s)) return e;
        const bool real = a.size() > 2 && a[2] == "real";
        // At speed 0 game time stands still and would never reach the target.
        if (!real && engine_.clock().speed() <= 0.0) return "the game clock is stopped; use \"advance <s> real\"";
        // The engine's own limits, asked first: a refused step fails here with its line.
        if (auto why = engine_.refusalToAdvance(s, real, frameTime))
            return *why + " (raise the speed, or advance real time)";
        const Clock& clock = engine_.clock();
        // The clock being advanced is also the one measured: real time with "real", game time
        // without.
        auto now = [&] { return real ? clock.realTime() : clock.time(); };
        const double target = now() + s;
        engine_.advance(s, real, frameTime);
        // The game may stop or slow its clock during the step, so the time reached is checked,
        // with a microsecond's slack for rounding. Asking for 5 s at time 10 sets the target 15;
        // if the clock stops at 12, the error says 3.000 s short.
        if (now() + 1e-6 < target)
            return fmt::format("stopped {:.3f} s short: the game clock {} on the way", target - now(),
                               clock.speed() <= 0.0f ? "was stopped" : fmt::format("slowed to {:g}", clock.speed()));
        return std::nullopt;
    });
    add("frames", "frames <n>", [this](const Args& a) -> std::optional<std::string> {
        if (auto e = need(a, 2, "frames <n>")) return e;
        const auto n = toInt(a[1]);
        // toInt gives nothing for "1.5" or for a number past 32 bits, so both get this same
        // message.
        if (!n || *n < 0 || *n > Engine::kMaxFramesPerCall)
            return fmt::format("the count must be a whole number from 0 to {}, not {}", Engine::kMaxFramesPerCall, a[1]);
        if (auto why = engine_.refusalToRunFrames(*n, frameTime)) return why;
        engine_.runFrames(*n, frameTime);
        return std::nullopt;
    });
    add("speed", "speed <factor>", [this](const Args& a) -> std::optional<std::string> {
        if (auto e = need(a, 2, "speed <factor>")) return e;
        double s = 0.0;
        if (auto e = readNumber(a[1], 0.0, kMaxSpeed, "the speed", s)) return e;
        engine_.clock().setBaseSpeed(static_cast<float>(s));
        return std::nullopt;
    });
    add("until", "until <seconds> <command...>", [this](const Args& a) -> std::optional<std::string> {
        if (auto e = need(a, 3, "until <seconds> <command...>")) return e;
        double limit = 0.0;
        if (auto e = readNumber(a[1], 0.0, kMaxSeconds, "the time in seconds", limit)) return e;
        // The words from the third on form a complete command of their own, run by execute() as if
        // they stood alone on a line.
        const Args inner(a.begin() + 2, a.end());
        // Counted in frames of real time, so it also ends while the game clock is stopped.
        const int frames = static_cast<int>(std::ceil(limit / frameTime));
        std::optional<std::string> last;
        // The command is tried before the first frame and again after each one. With a limit of 1
        // s and a frameTime of 0.25 that is 4 frames and 5 tries; a limit of 0 still tries once,
        // so `last` is set when the loop ends. The command runs afresh at each try: one that
        // changes something before failing does so again, and a misspelt one is reported only when
        // the limit is used up.
        for (int i = 0; i <= frames; ++i) {
            last = execute(inner);
            if (!last) return std::nullopt;
            engine_.runFrames(1, frameTime);
        }
        return fmt::format("still after {} s: {}", a[1], *last);
    });
}

// "clock wall" prints the wall clock; "clock wall +2h" moves it (s, m, h or
// d; back with a minus), as a player changing the phone's date would.
void Scenario::addWallClockCommand() {
    static constexpr const char* kUsage = "clock wall [+|-<n>s|m|h|d]";
    add("clock", kUsage, [this](const Args& a) -> std::optional<std::string> {
        // At most three words, so the step must be written without a blank: +2h, not +2 h.
        if (a.size() < 2 || a[1] != "wall" || a.size() > 3) return fmt::format("usage: {}", kUsage);
        if (a.size() == 3) {
            const std::string& step = a[2];
            const char unit = step.empty() ? '\0' : step.back();
            // Zero marks an unknown unit, and an empty step as well, since its unit is '\0'.
            const double perUnit = unit == 's' ? 1.0 : unit == 'm' ? 60.0 : unit == 'h' ? 3600.0 : unit == 'd' ? 86400.0 : 0.0;
            if (perUnit == 0.0) return fmt::format("\"{}\" is not a time such as +2h, -30m, +1d or +90s", step);
            double n = 0.0;
            // The limit is turned into the step's own unit, so it is the same span whichever is
            // used: for hours it is kMaxWallShiftDays times 24. It bounds one step, not the sum of
            // several.
            const double most = kMaxWallShiftDays * 86400.0 / perUnit;
            if (auto e = readNumber(std::string_view(step).substr(0, step.size() - 1), -most, most, "the step", n)) return e;
            // A step may have a fraction: +1.5h is 5400 s, rounded to the clock's nearest tick.
            WallClock::shift(std::chrono::round<WallClock::Duration>(std::chrono::duration<double>(n * perUnit)));
        }
        out_ << "clock wall = " << WallClock::localText(WallClock::now()) << "\n";
        return std::nullopt;
    });
}

void Scenario::addObjectCommands() {
    add("load", "load <scene number|name>", [this](const Args& a) -> std::optional<std::string> {
        if (auto e = need(a, 2, "load <scene number|name>")) return e;
        // Text that reads as a whole number is a place in the build list, so a scene named with
        // digits alone can be loaded only by its number.
        auto op = toInt(a[1]) ? engine_.scenes().loadAsync(*toInt(a[1])) : engine_.scenes().loadAsync(a[1]);
        const bool known = toInt(a[1]) ? engine_.scenes().entry(*toInt(a[1])) != nullptr
                                       : engine_.scenes().entry(std::string_view(a[1])) != nullptr;
        // Tested before `op` is touched; an unknown scene gets its own error and no frame is run.
        if (!known) return fmt::format("no scene {} in the build list", a[1]);
        // The load gets exactly one frame; if it is not done after that, it counts as failed.
        engine_.runFrames(1, frameTime);
        if (op->failed() || !op->isDone()) return fmt::format("scene {} did not load", a[1]);
        return std::nullopt;
    });
    add("call", "call <object path> <Component.Op> [arg]", [this](const Args& a) -> std::optional<std::string> {
        if (auto e = need(a, 3, "call <object path> <Component.Op> [arg]")) return e;
        size_t dot = a[2].find('.');
        if (dot == std::string::npos) return fmt::format("\"{}\" should read Component.Operation", a[2]);
        Object* o = nullptr;
        Component* c = nullptr;
        if (auto e = findObject(a[1], o)) return e;
        if (auto e = findComponent(*o, a[2].substr(0, dot), c)) return e;
        const std::string text = joinFrom(a, 3);
        // Has to come before Value::parse, while the number is still text. With no argument the
        // text is empty and passes.
        if (auto e = numberOutOfRange(text)) return e;
        // Without an argument the operation gets a default Value, and all the words after the
        // operation's name make one argument together.
        Value arg = a.size() > 3 ? Value::parse(text) : Value();
        if (!c->call(a[2].substr(dot + 1), arg))
            return fmt::format("{} has no operation {} taking {}", c->typeInfo().name, a[2].substr(dot + 1),
                               valueKindName(arg.kind()));
        return std::nullopt;
    });
    add("set", "set <object path> <Component.field> <value>", [this](const Args& a) -> std::optional<std::string> {
        if (auto e = need(a, 4, "set <object path> <Component.field> <value>")) return e;
        FieldRef f;
        if (auto e = findField(a[1], a[2], f)) return e;
        const std::string text = joinFrom(a, 3);
        if (auto e = fieldNumbersOutOfRange(*f.field->type, text)) return e;
        // A value can be refused by a returned text or by an exception; both become the error of
        // this line, so a bad value does not end the program.
        try {
            if (auto e = SceneLoader::setFieldFromText(*f.field->type, f.address, text, &f.component->object())) return e;
        } catch (const std::exception& ex) {
            return fmt::format("cannot set {} to {}: {}", a[2], text, ex.what());
        }
        // Tells the component that its data changed behind its back; reached only when the write
        // succeeded.
        f.component->onFieldsWritten();
        return std::nullopt;
    });
    // Shared by print and get. "print clock" gives the four clock readings on one line, while
    // "print clock speed" has three words and goes through readText() like any other value.
    auto print = [this](const Args& a) -> std::optional<std::string> {
        if (a.size() == 2 && a[1] == "clock") {
            const Clock& c = engine_.clock();
            out_ << fmt::format("clock time = {:.4f}, real = {:.4f}, speed = {:g}, frames = {}\n", c.time(),
                                c.realTime(), c.speed(), c.frameCount());
            return std::nullopt;
        }
        if (auto e = need(a, 3, "print <object path> <Component.field>|<Component>.enabled|active|position|exists")) return e;
        auto text = readText(a[1], a[2]);
        if (!text.ok) return text.error;
        out_ << a[1] << " " << a[2] << " = " << text.value << "\n";
        return std::nullopt;
    };
    add("print", "print <object path> <Component.field> | print clock [what]", print);
    add("get", "get <object path> <Component.field>", print);
    add("active", "active <object path> true|false", [this](const Args& a) -> std::optional<std::string> {
        if (auto e = need(a, 3, "active <object path> true|false")) return e;
        Object* o = nullptr;
        if (auto e = findObject(a[1], o)) return e;
        auto b = toBool(a[2]);
        if (!b) return "expected true or false";
        // Sets the object's own switch, while reading "active" asks about the whole hierarchy:
        // under an inactive parent an object set to true still reads false.
        o->setActive(*b);
        return std::nullopt;
    });
    add("enable", "enable <object path> <Component> true|false", [this](const Args& a) -> std::optional<std::string> {
        if (auto e = need(a, 4, "enable <object path> <Component> true|false")) return e;
        Object* o = nullptr;
        Component* c = nullptr;
        if (auto e = findObject(a[1], o)) return e;
        if (auto e = findComponent(*o, a[2], c)) return e;
        auto b = toBool(a[3]);
        if (!b) return "expected true or false";
        c->setEnabled(*b);
        return std::nullopt;
    });
    add("move", "move <object path> <x> <y> <z> [yaw]", [this](const Args& a) -> std::optional<std::string> {
        if (auto e = need(a, 5, "move <object path> <x> <y> <z> [yaw]")) return e;
        Object* o = nullptr;
        if (auto e = findObject(a[1], o)) return e;
        glm::vec3 at(0.0f);
        // All the numbers are read before the object is touched, so a bad z or yaw leaves it where
        // it was. "xyz"[i] names the faulty axis in the error.
        for (int i = 0; i < 3; ++i) {
            double v = 0.0;
            if (auto e = readNumber(a[2 + i], -kMaxDistance, kMaxDistance, fmt::format("{}", "xyz"[i]), v)) return e;
            at[i] = static_cast<float>(v);
        }
        double yaw = 0.0;
        const bool turn = a.size() > 5;
        if (turn)
            if (auto e = readNumber(a[5], -kMaxYaw, kMaxYaw, "the yaw in degrees", yaw)) return e;
        place(*o, at, turn ? std::optional<float>(static_cast<float>(yaw)) : std::nullopt);
        return std::nullopt;
    });
}

void Scenario::place(Object& o, glm::vec3 at, std::optional<float> yaw) {
    Transform& t = o.transform();
    // A given yaw replaces the whole rotation, so any tilt is lost; without one only the position
    // changes.
    if (yaw) t.setPositionAndRotation(at, Transform::fromEuler({0.0f, *yaw, 0.0f}));
    else t.setPosition(at);
    // A body goes with its object as a teleport, and arrives standing still.
    if (auto* rb = o.getComponent<Rigidbody>(); rb && rb->isActiveAndEnabled()) {
        rb->setVelocity(glm::vec3(0.0f));
        rb->setAngularVelocity(glm::vec3(0.0f));
    }
}

void Scenario::addPrefCommands() {
    add("pref", "pref set int|float|string <Key> <value> | pref get <Key> | pref has <Key>",
        [this](const Args& a) -> std::optional<std::string> {
            SettingsStore* store = engine_.service<SettingsStore>();
            if (!store) return "no settings store is running";
            // For set, the type is the third word and the key the fourth. The rest is joined into
            // the value: "pref set string Farm Old Mill" stores Old Mill under Farm.
            if (a.size() >= 5 && a[1] == "set") return setPref(*store, a[2], a[3], joinFrom(a, 4));
            if (a.size() == 3 && a[1] == "get") {
                out_ << "pref " << a[2] << " = " << prefText(*store, a[2]) << "\n";
                return std::nullopt;
            }
            if (a.size() == 3 && a[1] == "has") {
                out_ << "pref " << a[2] << (store->hasKey(a[2]) ? " is set" : " is not set") << "\n";
                return std::nullopt;
            }
            return "usage: pref set int|float|string <Key> <value> | pref get <Key> | pref has <Key>";
        });
}

std::optional<std::string> Scenario::setPref(SettingsStore& store, const std::string& type, const std::string& key,
                                             const std::string& value) {
    if (type == "int") {
        auto v = toInt(value);
        // Separates the two reasons toInt fails: 99999999999 is reported as out of range, 1.5 as
        // not a whole number.
        if (!v && numberOutOfRange(value)) return numberOutOfRange(value);
        if (!v) return fmt::format("\"{}\" is not a whole number", value);
        store.setInt(key, *v);
    } else if (type == "float") {
        double v = 0.0;
        // The FLT_MAX bounds keep the cast to float below finite. readNumber's own text is dropped
        // for one that fits a preference.
        if (readNumber(value, -FLT_MAX, FLT_MAX, "", v)) return fmt::format("\"{}\" is not a finite float", value);
        store.setFloat(key, static_cast<float>(v));
    } else if (type == "string") {
        store.setString(key, value);
    } else {
        return "the type must be int, float or string";
    }
    return std::nullopt;
}

void Scenario::addExpectCommand() {
    add("expect", "expect <path> <what> [op] [~tol] <value> | expect active|exists|pref|scene|log ...",
        [this](const Args& a) -> std::optional<std::string> {
            if (auto e = need(a, 3, "expect <path> <what> [op] [~tolerance] <value>")) return e;
            // active, exists, pref, scene and log are matched before anything is looked up as a
            // path; "clock" is left to readText() at the end.
            if (a[1] == "active") return expectActive(a);
            if (a[1] == "exists") return expectExists(a);
            if (a[1] == "pref") {
                if (auto e = need(a, 4, "expect pref <Key> [op] [~tolerance] <value>")) return e;
                SettingsStore* store = engine_.service<SettingsStore>();
                if (!store) return "no settings store is running";
                return compare(a, 3, "pref " + a[2], [&] { return Text{true, prefText(*store, a[2]), {}}; });
            }
            if (a[1] == "scene") {
                auto& sm = engine_.scenes();
                // As with load, a whole number means the scene's index and anything else its name.
                const bool match = toInt(a[2]) ? sm.activeIndex() == *toInt(a[2]) : sm.activeName() == a[2];
                if (!match) return fmt::format("the active scene is {} ({})", sm.activeIndex(), sm.activeName());
                return std::nullopt;
            }
            if (a[1] == "log") {
                const std::string want = joinFrom(a, 2);
                // A plain, case-sensitive search for part of a record's text; one match is enough.
                for (const LogRecord& r : Log::since(logCursor_))
                    if (r.text.find(want) != std::string::npos) return std::nullopt;
                return fmt::format("no log line contains \"{}\"", want);
            }
            if (auto e = need(a, 4, "expect <path> <what> [op] [~tolerance] <value>")) return e;
            return compare(a, 3, a[1] + " " + a[2], [&] { return readText(a[1], a[2]); });
        });
}

std::optional<std::string> Scenario::expectActive(const Args& a) const {
    if (auto e = need(a, 4, "expect active <path> true|false")) return e;
    auto want = toBool(a[3]);
    if (!want) return "expected true or false";
    Object* o = engine_.find(a[2]);
    // An absent or destroyed object counts as inactive, so "expect active /X false" passes for it.
    // The failure text still tells absent, destroyed and inactive apart.
    const bool gone = !o || destroyed(*o);
    const bool have = !gone && o->activeInHierarchy();
    if (have == *want) return std::nullopt;
    return fmt::format("{} is {}", a[2], !o ? "absent" : gone ? "destroyed" : have ? "active" : "inactive");
}

std::optional<std::string> Scenario::expectExists(const Args& a) const {
    // Without a fourth word the object is expected to exist. The value_or(true) only fills in for
    // a word that is no boolean, which the next line refuses.
    const bool want = a.size() < 4 || toBool(a[3]).value_or(true);
    if (a.size() >= 4 && !toBool(a[3])) return "expected true or false";
    Object* o = engine_.find(a[2]);
    const bool gone = !o || destroyed(*o);
    if (gone != want) return std::nullopt;
    if (want) return o ? fmt::format("{} was destroyed", a[2]) : fmt::format("no object {}", a[2]);
    // Reached only when the object was to be gone and is not, so `o` is not null here.
    return fmt::format("{} exists ({})", a[2], o->activeInHierarchy() ? "active" : "inactive");
}

void Scenario::addOtherCommands() {
    add("net", "net on|off|auto", [](const Args& a) -> std::optional<std::string> {
        if (auto e = need(a, 2, "net on|off|auto")) return e;
        // The override belongs to Platform, not to this Scenario, and nothing here lifts it when
        // the script ends; "net auto" does that by passing no value.
        if (a[1] == "on") Platform::overrideNetwork(NetworkReachability::ViaLocalArea);
        else if (a[1] == "off") Platform::overrideNetwork(NetworkReachability::NotReachable);
        else if (a[1] == "auto") Platform::overrideNetwork(std::nullopt);
        else return "expected on, off or auto";
        return std::nullopt;
    });
    add("log", "log", [this](const Args&) -> std::optional<std::string> {
        for (const LogRecord& r : Log::since(printCursor_))
            out_ << (r.level == LogLevel::Error ? "log error: " : "log: ") << r.text << "\n";
        return std::nullopt;
    });
    add("echo", "echo <text>", [this](const Args& a) -> std::optional<std::string> {
        out_ << joinFrom(a, 1) << "\n";
        return std::nullopt;
    });
    add("quit", "quit", [this](const Args&) -> std::optional<std::string> {
        // run() sees the flag before its next line, skips the rest of the script and reports the
        // quit in its result.
        quit_ = true;
        Platform::quit();
        return std::nullopt;
    });
}

}  // namespace furrow
