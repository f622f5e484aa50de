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
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/settings/SettingsStore.h"

namespace furrow {
class Engine;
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

    // One player action that writes several keys writes them in one
    // transaction, so that a kill at any moment leaves all of them or none:
    //     auto purchase = Prefs::transaction();
    //     if (!wallet.spend(price)) return;  // ends unkept: nothing written
    //     progress::ownTractor(tractor);
    //     purchase.commit();                 // the coins and the tractor together
    // Reads inside it see its writes. Transactions nest: an inner one's
    // commit joins the outer one. Without a store it does nothing.
    [[nodiscard]] static SettingsStore::Transaction transaction();
    // Runs `action` once the current transaction is in the store (at once
    // outside one; never for one that ends unkept): where a listener is told
    // of a changed value, so that it never sees an action half done.
    static void afterCommit(std::function<void()> action);
    // Why what this run writes will not be kept (the store only reads the
    // saved progress, or could not be used); nothing while it is kept.
    static std::optional<std::string> notKeptBecause();

private:
    friend struct IntPref;
    friend struct FloatPref;
    friend struct StringPref;

    static std::int32_t getInt(std::string_view key, std::int32_t fallback = 0);
    // Checked by the key's rule: a refused value reads as the rule's default (one error line per key).
    static std::int32_t readInt(std::string_view key, const IntRule& rule);
    static bool setInt(std::string_view key, std::int32_t value, const IntRule& rule);
    // Adds in one step in the store (nothing lost to another copy adding at
    // the same time), stopping at the rule's limits; returns the new value.
    static std::int32_t addInt(std::string_view key, std::int32_t delta, const IntRule& rule);
    // Takes `amount` when what is left stays within the rule; the new value, or nothing.
    static std::optional<std::int32_t> takeInt(std::string_view key, std::int32_t amount, const IntRule& rule);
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
