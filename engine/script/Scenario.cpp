#include "engine/script/Scenario.h"

#include <fmt/format.h>
#include <fstream>
#include <ostream>
#include <cmath>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeRegistry.h"
#include "engine/platform/Log.h"
#include "engine/platform/Platform.h"
#include "engine/scene/SceneLoader.h"
#include "engine/settings/SettingsStore.h"

namespace furrow {

namespace {
std::optional<int> toInt(std::string_view s) {
    try {
        size_t used = 0;
        int v = std::stoi(std::string(s), &used);
        if (used == s.size()) return v;
    } catch (...) {
    }
    return std::nullopt;
}
std::optional<double> toNumber(std::string_view s) {
    try {
        size_t used = 0;
        double v = std::stod(std::string(s), &used);
        if (used == s.size()) return v;
    } catch (...) {
    }
    return std::nullopt;
}
std::optional<bool> toBool(std::string_view s) {
    if (s == "true" || s == "on" || s == "1") return true;
    if (s == "false" || s == "off" || s == "0") return false;
    return std::nullopt;
}
// A stored value as text, whichever type it was written with.
std::string prefText(const SettingsStore& store, const std::string& key) {
    if (!store.hasKey(key)) return "(not set)";
    return store.getText(key);
}
// "[1, 2, 3]" and "1 2 3" both read as numbers; each number compares loosely.
std::vector<double> numbersIn(const std::string& s) {
    std::vector<double> out;
    std::string cleaned;
    for (char c : s) cleaned += (c == '[' || c == ']' || c == ',') ? ' ' : c;
    std::istringstream in(cleaned);
    std::string word;
    while (in >> word) {
        auto n = toNumber(word);
        if (!n) return {};
        out.push_back(*n);
    }
    return out;
}
std::string joinFrom(const Scenario::Args& a, size_t from) {
    std::string s;
    for (size_t i = from; i < a.size(); ++i) s += (i > from ? " " : "") + a[i];
    return s;
}
// Field text compared as numbers when both sides are numbers (so 1 matches 1.0).
bool sameText(const std::string& have, const std::string& want) {
    if (have == want) return true;
    auto a = toNumber(have), b = toNumber(want);
    return a && b && std::abs(*a - *b) <= 1e-4 * std::max(1.0, std::abs(*b));
}
// Also compares vectors number by number, within a millimetre-ish tolerance.
bool sameValue(const std::string& have, const std::string& want) {
    if (sameText(have, want)) return true;
    auto a = numbersIn(have), b = numbersIn(want);
    if (a.empty() || a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::abs(a[i] - b[i]) > 1e-3 * std::max(1.0, std::abs(b[i]))) return false;
    return true;
}
}  // namespace

Scenario::Scenario(Engine& engine, std::ostream& out) : engine_(engine), out_(out) {
    logCursor_ = Log::latest();
    printCursor_ = logCursor_;
    addBuiltins();
}

void Scenario::add(std::string name, std::string usage, Command command) {
    commands_[std::move(name)] = Entry{std::move(usage), std::move(command)};
}

bool Scenario::has(std::string_view name) const { return commands_.find(name) != commands_.end(); }

std::optional<Scenario::Args> Scenario::split(std::string_view line, std::string* error) {
    Args out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        if (i >= line.size()) break;
        std::string word;
        if (line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char c = line[i++];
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
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Result r;
        r.ok = false;
        r.error = fmt::format("{}: cannot read the script", path);
        return r;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return run(text.str(), path);
}

Scenario::Result Scenario::run(std::string_view text, std::string_view name) {
    Result r;
    int lineNo = 0;
    size_t pos = 0;
    while (pos <= text.size() && !quit_) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        size_t first = line.find_first_not_of(" \t");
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
            r.error = fmt::format("{}:{}: {}: {}", name, lineNo, std::string(line.substr(first)), *error);
            return r;
        }
        if (end == text.size()) break;
    }
    r.quit = quit_;
    return r;
}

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

std::optional<std::string> Scenario::findObject(std::string_view path, Object*& out) const {
    out = engine_.find(path);
    if (!out) return fmt::format("no object {}", path);
    return std::nullopt;
}

std::optional<std::string> Scenario::findComponent(Object& o, std::string_view type, Component*& out) const {
    const TypeInfo* info = TypeRegistry::global().find(type);
    if (!info || !info->isComponent) return fmt::format("no component type {}", type);
    out = o.getComponent(*info);
    if (!out) return fmt::format("{} has no {}", o.path(), type);
    return std::nullopt;
}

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

Scenario::Text Scenario::readText(std::string_view path, std::string_view what) const {
    Text t;
    if (what == "active" || what == "position") {
        Object* o = nullptr;
        if (auto e = findObject(path, o)) {
            if (what == "active") {  // an absent object reads as inactive
                t.value = "false";
                return t;
            }
            t.ok = false;
            t.error = *e;
            return t;
        }
        if (what == "active") t.value = o->activeInHierarchy() ? "true" : "false";
        else {
            glm::vec3 p = o->transform().position();
            t.value = fmt::format("[{}, {}, {}]", p.x, p.y, p.z);
        }
        return t;
    }
    FieldRef f;
    if (auto e = findField(path, what, f)) {
        t.ok = false;
        t.error = *e;
        return t;
    }
    t.value = SceneLoader::fieldText(*f.field->type, f.address);
    return t;
}

void Scenario::addBuiltins() {
    auto need = [](const Args& a, size_t n, const char* usage) -> std::optional<std::string> {
        if (a.size() < n) return fmt::format("usage: {}", usage);
        return std::nullopt;
    };

    add("load", "load <scene number|name>", [this, need](const Args& a) -> std::optional<std::string> {
        if (auto e = need(a, 2, "load <scene number|name>")) return e;
        auto op = toInt(a[1]) ? engine_.scenes().loadAsync(*toInt(a[1])) : engine_.scenes().loadAsync(a[1]);
        const bool known = toInt(a[1]) ? engine_.scenes().entry(*toInt(a[1])) != nullptr
                                       : engine_.scenes().entry(std::string_view(a[1])) != nullptr;
        if (!known) return fmt::format("no scene {} in the build list", a[1]);
        engine_.runFrames(1, frameTime);
        if (op->failed() || !op->isDone()) return fmt::format("scene {} did not load", a[1]);
        return std::nullopt;
    });
    add("advance", "advance <seconds> [real]", [this, need](const Args& a) -> std::optional<std::string> {
        if (auto e = need(a, 2, "advance <seconds> [real]")) return e;
        auto s = toNumber(a[1]);
        if (!s || *s < 0) return "the time must be a number of seconds, 0 or more";
        const bool real = a.size() > 2 && a[2] == "real";
        if (!real && engine_.clock().speed() <= 0.0) return "the game clock is stopped; use \"advance <s> real\"";
        engine_.advance(*s, real, frameTime);
        return std::nullopt;
    });
    add("frames", "frames <n>", [this, need](const Args& a) -> std::optional<std::string> {
        if (auto e = need(a, 2, "frames <n>")) return e;
        auto n = toInt(a[1]);
        if (!n || *n < 0) return "the count must be a whole number, 0 or more";
        engine_.runFrames(*n, frameTime);
        return std::nullopt;
    });
    add("speed", "speed <factor>", [this, need](const Args& a) -> std::optional<std::string> {
        if (auto e = need(a, 2, "speed <factor>")) return e;
        auto s = toNumber(a[1]);
        if (!s || *s < 0) return "the speed must be a number, 0 or more";
        engine_.clock().setSpeed(*s);
        return std::nullopt;
    });
    add("call", "call <object path> <Component.Op> [arg]", [this, need](const Args& a) -> std::optional<std::string> {
        if (auto e = need(a, 3, "call <object path> <Component.Op> [arg]")) return e;
        size_t dot = a[2].find('.');
        if (dot == std::string::npos) return fmt::format("\"{}\" should read Component.Operation", a[2]);
        Object* o = nullptr;
        Component* c = nullptr;
        if (auto e = findObject(a[1], o)) return e;
        if (auto e = findComponent(*o, a[2].substr(0, dot), c)) return e;
        Value arg = a.size() > 3 ? Value::parse(joinFrom(a, 3)) : Value();
        if (!c->call(a[2].substr(dot + 1), arg))
            return fmt::format("{} has no operation {} taking {}", c->typeInfo().name, a[2].substr(dot + 1),
                               valueKindName(arg.kind()));
        return std::nullopt;
    });
    add("set", "set <object path> <Component.field> <value>", [this, need](const Args& a) -> std::optional<std::string> {
        if (auto e = need(a, 4, "set <object path> <Component.field> <value>")) return e;
        FieldRef f;
        if (auto e = findField(a[1], a[2], f)) return e;
        if (auto e = SceneLoader::setFieldFromText(*f.field->type, f.address, joinFrom(a, 3), &f.component->object()))
            return e;
        f.component->onFieldsWritten();
        return std::nullopt;
    });
    auto print = [this, need](const Args& a) -> std::optional<std::string> {
        if (auto e = need(a, 3, "print <object path> <Component.field>|active|position")) return e;
        auto text = readText(a[1], a[2]);
        if (!text.ok) return text.error;
        out_ << a[1] << " " << a[2] << " = " << text.value << "\n";
        return std::nullopt;
    };
    add("print", "print <object path> <Component.field>", print);
    add("get", "get <object path> <Component.field>", print);
    add("active", "active <object path> true|false", [this, need](const Args& a) -> std::optional<std::string> {
        if (auto e = need(a, 3, "active <object path> true|false")) return e;
        Object* o = nullptr;
        if (auto e = findObject(a[1], o)) return e;
        auto b = toBool(a[2]);
        if (!b) return "expected true or false";
        o->setActive(*b);
        return std::nullopt;
    });
    add("pref", "pref set int|float|string <Key> <value> | pref get <Key> | pref has <Key>",
        [this](const Args& a) -> std::optional<std::string> {
            SettingsStore* store = engine_.service<SettingsStore>();
            if (!store) return "no settings store is running";
            if (a.size() >= 5 && a[1] == "set") {
                const std::string value = joinFrom(a, 4);
                if (a[2] == "int") {
                    auto v = toInt(value);
                    if (!v) return fmt::format("\"{}\" is not a whole number", value);
                    store->setInt(a[3], *v);
                } else if (a[2] == "float") {
                    auto v = toNumber(value);
                    if (!v) return fmt::format("\"{}\" is not a number", value);
                    store->setFloat(a[3], static_cast<float>(*v));
                } else if (a[2] == "string") {
                    store->setString(a[3], value);
                } else {
                    return "the type must be int, float or string";
                }
                return std::nullopt;
            }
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
    add("expect", "expect <path> <Comp.field> <value> | expect active|pref|scene|log ...",
        [this, need](const Args& a) -> std::optional<std::string> {
            if (auto e = need(a, 3, "expect <path> <Component.field> <value>")) return e;
            if (a[1] == "active") {
                if (auto e = need(a, 4, "expect active <path> true|false")) return e;
                auto want = toBool(a[3]);
                if (!want) return "expected true or false";
                Object* o = engine_.find(a[2]);
                const bool have = o && o->activeInHierarchy();
                if (have != *want) return fmt::format("{} is {}", a[2], o ? (have ? "active" : "inactive") : "absent");
                return std::nullopt;
            }
            if (a[1] == "pref") {
                if (auto e = need(a, 4, "expect pref <Key> <value>")) return e;
                SettingsStore* store = engine_.service<SettingsStore>();
                if (!store) return "no settings store is running";
                const std::string have = prefText(*store, a[2]);
                if (!sameValue(have, joinFrom(a, a[3] == "==" ? 4 : 3))) return fmt::format("pref {} = {}", a[2], have);
                return std::nullopt;
            }
            if (a[1] == "scene") {
                auto& sm = engine_.scenes();
                const bool match = toInt(a[2]) ? sm.activeIndex() == *toInt(a[2]) : sm.activeName() == a[2];
                if (!match) return fmt::format("the active scene is {} ({})", sm.activeIndex(), sm.activeName());
                return std::nullopt;
            }
            if (a[1] == "log") {
                const std::string want = joinFrom(a, 2);
                for (const LogRecord& r : Log::since(logCursor_))
                    if (r.text.find(want) != std::string::npos) return std::nullopt;
                return fmt::format("no log line contains \"{}\"", want);
            }
            if (auto e = need(a, 4, "expect <path> <Component.field>|active|position [==] <value>")) return e;
            const size_t from = a[3] == "==" ? 4 : 3;
            if (a.size() <= from) return "usage: expect <path> <Component.field>|active|position [==] <value>";
            auto text = readText(a[1], a[2]);
            if (!text.ok) return text.error;
            if (!sameValue(text.value, joinFrom(a, from))) return fmt::format("{} {} = {}", a[1], a[2], text.value);
            return std::nullopt;
        });
    add("net", "net on|off|auto", [need](const Args& a) -> std::optional<std::string> {
        if (auto e = need(a, 2, "net on|off|auto")) return e;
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
    add("until", "until <seconds> <command...>", [this, need](const Args& a) -> std::optional<std::string> {
        if (auto e = need(a, 3, "until <seconds> <command...>")) return e;
        auto limit = toNumber(a[1]);
        if (!limit || *limit < 0) return "the time must be a number of seconds, 0 or more";
        const Args inner(a.begin() + 2, a.end());
        // Counted in frames of real time, so it also ends while the game clock is stopped.
        const int frames = static_cast<int>(std::ceil(*limit / frameTime));
        std::optional<std::string> last;
        for (int i = 0; i <= frames; ++i) {
            last = execute(inner);
            if (!last) return std::nullopt;
            engine_.runFrames(1, frameTime);
        }
        return fmt::format("still after {} s: {}", a[1], *last);
    });
    add("echo", "echo <text>", [this](const Args& a) -> std::optional<std::string> {
        out_ << joinFrom(a, 1) << "\n";
        return std::nullopt;
    });
    add("quit", "quit", [this](const Args&) -> std::optional<std::string> {
        quit_ = true;
        Platform::quit();
        return std::nullopt;
    });
}

}  // namespace furrow
