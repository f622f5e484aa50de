#pragma once
// The scenario driver: runs a plain-text script against the running game, one
// command per line, as a tester would at the keyboard. Blank lines and lines
// starting with '#' are skipped; arguments are split at spaces, and "double
// quotes" keep spaces inside one argument.
//
// Built-in commands (docs/scripting.md has the full list with examples):
//   load <scene number|name>            load a scene (takes effect at the end of the frame)
//   advance <seconds> [real]            run frames for that much game time (or real time)
//   frames <n>                          run n frames
//   speed <factor>                      set the game clock speed
//   call <object path> <Comp.Op> [arg]  call a public operation by name
//   set <object path> <Comp.field> <v>  set a field from scene-data text
//   move <object path> <x> <y> <z> [yaw]  place an object (its body teleports, standing still)
//   enable <object path> <Comp> true|false  switch a component on or off
//   get|print <object path> <Comp.field>|<Comp>.enabled|active|position|exists
//   print clock [time|real|speed|frames|wall]
//   clock wall [+|-<n>s|m|h|d]          print the wall clock, or move it (the phone's date changed)
//   active <object path> true|false     show or hide an object
//   pref set int|float|string <Key> <v> | pref get <Key> | pref has <Key>
//   expect <path>|clock <what> [op] [~tol] <v>   fail unless it compares so (see Expectation.h)
//   expect active <path> true|false     fail unless the object is (in)active in the scene
//   expect exists <path> [true|false]   fail unless the object is there (active or not), not destroyed
//   expect pref <Key> [op] [~tol] <v>   fail unless the stored value compares so
//   expect scene <number|name>          fail unless that scene is active
//   expect log "<text>"                 fail unless a log line since the last check contains it
//   net on|off|auto                     what the device reports as network reachability
//   log                                 print the log lines since the last look
//   until <seconds> <command...>        run frames until the command (an expect) succeeds
//   echo <text>                         print a line
//   quit                                stop the script (and the game) here
//
// Numbers are checked before anything runs: non-finite values, numbers
// outside what the field or argument holds, and values past the limits below
// are refused with the line that asked for them.
//
// Other layers add their commands (click, key, screenshot, ...) with add().
#include <functional>
#include <glm/vec3.hpp>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace furrow {

class Engine;
class Object;
class Component;
class SettingsStore;
struct FieldInfo;

class Scenario {
public:
    using Args = std::vector<std::string>;
    // Returns an error text when the command failed.
    using Command = std::function<std::optional<std::string>(const Args& args)>;

    Scenario(Engine& engine, std::ostream& out);

    void add(std::string name, std::string usage, Command command);
    bool has(std::string_view name) const;

    struct Result {
        bool ok = true;
        bool quit = false;
        int line = 0;        // the failing line (1-based), 0 when none failed
        std::string error;   // "script.txt:12: expect: ..." when one failed
    };
    // Runs every line of `text`; stops at the first failing command.
    Result run(std::string_view text, std::string_view name = "script");
    Result runFile(const std::string& path);
    // Runs one command line (already split).
    std::optional<std::string> execute(const Args& args);

    static std::optional<Args> split(std::string_view line, std::string* error = nullptr);

    // Frame time the driver uses when it advances the simulated clocks.
    float frameTime = 1.0f / 60.0f;

    // What one command may ask for, so a slip of the keyboard cannot hang a
    // run or throw the farm out of the world.
    static constexpr double kMaxSpeed = 100.0;     // speed
    // advance, until; `frames` and the frames one `advance` takes are the
    // engine's own limit (Engine::kMaxFramesPerCall), and a step the engine
    // would refuse, or stops short, fails with its line.
    static constexpr double kMaxSeconds = 3600.0;
    static constexpr double kMaxDistance = 1e5;    // move: metres from the origin on each axis
    static constexpr double kMaxYaw = 3600.0;      // move: degrees either way
    static constexpr double kMaxWallShiftDays = 36500.0;  // clock wall: a century either way

    // Reads a finite number from lo to hi; otherwise an error naming `what`
    // ("the speed must be a number from 0 to 100, not inf").
    static std::optional<std::string> readNumber(std::string_view text, double lo, double hi, std::string_view what,
                                                 double& out);

    std::ostream& out() { return out_; }
    Engine& engine() { return engine_; }

    // Helpers for commands of other layers.
    struct FieldRef {
        Component* component = nullptr;
        const FieldInfo* field = nullptr;
        void* address = nullptr;
    };
    std::optional<std::string> findObject(std::string_view path, Object*& out) const;
    std::optional<std::string> findComponent(Object& o, std::string_view type, Component*& out) const;
    std::optional<std::string> findField(std::string_view path, std::string_view compField, FieldRef& out) const;

    // "active", "exists", "position" (world, metres), "<Comp>.enabled" or a
    // field's scene-data text; for the path "clock": time, real, speed, frames.
    struct Text {
        bool ok = true;
        std::string value;
        std::string error;
    };
    Text readText(std::string_view path, std::string_view what) const;

private:
    struct Entry {
        std::string usage;
        Command command;
    };
    void addBuiltins();
    void addClockCommands();
    void addWallClockCommand();
    void addObjectCommands();
    void addPrefCommands();
    void addExpectCommand();
    void addOtherCommands();
    static std::optional<std::string> need(const Args& a, size_t n, std::string_view usage);
    Text clockText(std::string_view what) const;
    // Reads the comparison from a[what] on and checks what `read` finds against it.
    std::optional<std::string> compare(const Args& a, size_t what, const std::string& name,
                                       const std::function<Text()>& read) const;
    std::optional<std::string> expectActive(const Args& a) const;
    std::optional<std::string> expectExists(const Args& a) const;
    static std::optional<std::string> setPref(SettingsStore& store, const std::string& type, const std::string& key,
                                              const std::string& value);
    static void place(Object& o, glm::vec3 at, std::optional<float> yaw);

    Engine& engine_;
    std::ostream& out_;
    std::map<std::string, Entry, std::less<>> commands_;
    std::uint64_t logCursor_ = 0;
    std::uint64_t printCursor_ = 0;
    bool quit_ = false;
};

}  // namespace furrow
