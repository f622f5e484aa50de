/*
 * Looks up the running engine's settings store anew on every call and passes the operation on to
 * it. The store() overload without arguments is the common path and returns null only when no
 * engine runs, so that is the one case the other functions test for.
 */
#include "game/state/Prefs.h"

#include <memory>

#include "engine/core/Engine.h"
#include "engine/platform/Log.h"
#include "engine/settings/SettingsStore.h"

namespace furrow::game {

SettingsStore* Prefs::store(Engine& engine) {
    if (auto* s = engine.service<SettingsStore>()) return s;
    logError("no settings store is installed; progress of this run is kept in memory only");
    // Installing the replacement as the engine's service lets the next call find it at the test
    // above, so the values survive between calls and the error is not logged again.
    return &engine.setService<SettingsStore>(std::make_shared<SettingsStore>(SettingsStore::memoryOnly()));
}

SettingsStore* Prefs::store() {
    Engine* e = Engine::current();
    return e ? store(*e) : nullptr;
}

std::int32_t Prefs::getInt(std::string_view key, std::int32_t fallback) {
    auto* s = store();
    return s ? s->getInt(key, fallback) : fallback;
}

void Prefs::setInt(std::string_view key, std::int32_t value) {
    if (auto* s = store()) s->setInt(key, value);
}

std::int32_t Prefs::addInt(std::string_view key, std::int32_t delta) {
    auto* s = store();
    // With no engine the delta is dropped, and the result is 0, not the delta.
    return s ? s->addInt(key, delta) : 0;
}

float Prefs::getFloat(std::string_view key, float fallback) {
    auto* s = store();
    return s ? s->getFloat(key, fallback) : fallback;
}

void Prefs::setFloat(std::string_view key, float value) {
    if (auto* s = store()) s->setFloat(key, value);
}

std::string Prefs::getString(std::string_view key, std::string_view fallback) {
    auto* s = store();
    return s ? s->getString(key, fallback) : std::string(fallback);
}

void Prefs::setString(std::string_view key, std::string_view value) {
    if (auto* s = store()) s->setString(key, value);
}

bool Prefs::hasKey(std::string_view key) {
    auto* s = store();
    return s && s->hasKey(key);
}

// Reaches the store the same way as the rest, so a save on an engine without one installs the
// in-memory store first.
void Prefs::save() {
    if (auto* s = store()) s->save();
}

}  // namespace furrow::game
