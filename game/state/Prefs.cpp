/*
 * Forwards each settings call to the store of the running engine, which is looked up anew every
 * time. An engine without a store gets a memory-only one installed, so later calls find it and
 * share its values. With no engine at all, value reads give the caller's fallback, writes do
 * nothing, and an after-commit action runs at once.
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
    // Installing the store as the engine's service also keeps the error above to one line, because
    // the next lookup succeeds.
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

std::int32_t Prefs::readInt(std::string_view key, const IntRule& rule) {
    auto* s = store();
    return s ? s->readInt(key, rule) : rule.fallback;
}

bool Prefs::setInt(std::string_view key, std::int32_t value, const IntRule& rule) {
    auto* s = store();
    return s && s->setInt(key, value, rule);
}

std::int32_t Prefs::addInt(std::string_view key, std::int32_t delta, const IntRule& rule) {
    auto* s = store();
    // Without a store nothing is added: the result is the plain fallback, not the fallback plus
    // delta.
    return s ? s->addInt(key, delta, rule) : rule.fallback;
}

std::optional<std::int32_t> Prefs::takeInt(std::string_view key, std::int32_t amount, const IntRule& rule) {
    auto* s = store();
    // Without a store the answer is the same as for a refused take, so a caller needs only one
    // test before granting what was paid for.
    return s ? s->takeInt(key, amount, rule) : std::nullopt;
}

float Prefs::getFloat(std::string_view key, float fallback) {
    auto* s = store();
    return s ? s->readFloat(key, fallback) : fallback;
}

void Prefs::setFloat(std::string_view key, float value) {
    if (auto* s = store()) s->setFloat(key, value);
}

std::string Prefs::getString(std::string_view key, std::string_view fallback) {
    auto* s = store();
    return s ? s->readString(key, fallback) : std::string(fallback);
}

void Prefs::setString(std::string_view key, std::string_view value) {
    if (auto* s = store()) s->setString(key, value);
}

bool Prefs::hasKey(std::string_view key) {
    auto* s = store();
    return s && s->hasKey(key);
}

void Prefs::save() {
    if (auto* s = store()) s->save();
}

SettingsStore::Transaction Prefs::transaction() {
    auto* s = store();
    // A default-constructed transaction takes the place of a real one, so callers can hold the
    // result in either case.
    return s ? s->transaction() : SettingsStore::Transaction();
}

std::optional<std::string> Prefs::notKeptBecause() {
    auto* s = store();
    return s ? s->notKeptBecause() : std::nullopt;
}

void Prefs::afterCommit(std::function<void()> action) {
    // With no store there is no commit to wait for, so the action runs before this call returns;
    // callers must be ready for that.
    if (auto* s = store()) s->afterCommit(std::move(action));
    else action();
}

}  // namespace furrow::game
