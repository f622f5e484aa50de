#pragma once
// The game's door to the persistent settings store.
//
// The store is a process-wide service of the engine: the app opens it once
// (<data folder>/settings.db) and installs it with
//     engine.setService<SettingsStore>(std::make_shared<SettingsStore>(file));
// Game code never holds the store; it calls these functions, which find the
// store of the running engine on every call. They are exactly the store
// operations the game uses; nothing deletes a key.
//
// When the running engine has no store (a test or tool that did not install
// one), the first call installs an in-memory store and logs one error line,
// so that writes are still visible to later reads of the same run. Without
// any engine, reads give their defaults and writes are dropped.
#include <cstdint>
#include <string>
#include <string_view>

namespace furrow {
class Engine;
class SettingsStore;
}  // namespace furrow

namespace furrow::game {

struct IntPref;
struct FloatPref;
struct StringPref;

// Keys are reached only through the key table (game/state/PrefKeys.h), so a
// misspelt key name cannot compile: the string-keyed calls are private to it.
class Prefs {
public:
    // Writes are kept as they happen; this also makes them safe against power loss.
    static void save();

private:
    friend struct IntPref;
    friend struct FloatPref;
    friend struct StringPref;

    static std::int32_t getInt(std::string_view key, std::int32_t fallback = 0);
    static void setInt(std::string_view key, std::int32_t value);
    // Adds in one step in the store (nothing lost to another copy adding at
    // the same time), stopping at the 32-bit limits; returns the new value.
    static std::int32_t addInt(std::string_view key, std::int32_t delta);
    static float getFloat(std::string_view key, float fallback = 0.0f);
    static void setFloat(std::string_view key, float value);
    static std::string getString(std::string_view key, std::string_view fallback = "");
    static void setString(std::string_view key, std::string_view value);
    static bool hasKey(std::string_view key);

    // The store of the running engine (installed in memory when missing); null without an engine.
    static SettingsStore* store();
    static SettingsStore* store(Engine& engine);
};

}  // namespace furrow::game
