/*
 * Connects the key descriptors to the settings store through Prefs and builds the key names that
 * depend on a number. Int operations pass the descriptor's fallback and range along as a rule,
 * except the get() with a reader's default, which passes that default alone. The two problem
 * functions return a message for an unknown key name and nothing for a known one, so a result
 * means the name is refused.
 */
#include "game/state/PrefKeys.h"


#include <fmt/format.h>

#include "engine/platform/Platform.h"
#include "game/state/LevelChoice.h"
#include "game/state/Prefs.h"

namespace furrow::game {

std::int32_t IntPref::get() const { return Prefs::readInt(name, rule()); }
std::int32_t IntPref::get(std::int32_t readerDefault) const { return Prefs::getInt(name, readerDefault); }
bool IntPref::set(std::int32_t value) const { return Prefs::setInt(name, value, rule()); }
std::int32_t IntPref::add(std::int32_t delta) const { return Prefs::addInt(name, delta, rule()); }
std::optional<std::int32_t> IntPref::take(std::int32_t amount) const { return Prefs::takeInt(name, amount, rule()); }
bool IntPref::present() const { return Prefs::hasKey(name); }

float FloatPref::get() const { return Prefs::getFloat(name, fallback); }
void FloatPref::set(float value) const { Prefs::setFloat(name, value); }
bool FloatPref::present() const { return Prefs::hasKey(name); }

std::string StringPref::get() const {
    // Presence decides, not content: a key stored with empty text is returned as it is and does
    // not get the computed default.
    if (dynamicFallback && !Prefs::hasKey(name)) return dynamicFallback();
    return Prefs::getString(name, fallback);
}
void StringPref::set(const std::string& value) const { Prefs::setString(name, value); }
bool StringPref::present() const { return Prefs::hasKey(name); }

namespace keys {

namespace {
std::string nowAsText() { return Platform::localDateTime(); }
}  // namespace

// Holds the function and not its result, so the time is taken at each read while the key is
// absent, not once at program start.
const StringPref RewardsCompletionDateTime{"RewardsCompletionDateTime", "", &nowAsText};

IntPref UnlockedModeType(int mode) { return {kUnlockedModeTypePrefix + std::to_string(mode), 0}; }
IntPref UnlockedPlayer(int tractor) { return {kUnlockedPlayerPrefix + std::to_string(tractor), 0}; }
IntPref TotalLevelsUnlockedMode(int mode) {
    // Mode 4 breaks the numbering: 3 gives "TotalLevelsUnlockedMode3", but 4 shares the descriptor
    // without a number.
    if (mode == 4) return TotalLevelsUnlocked;
    return {kLevelProgressPrefix + std::to_string(mode), 0};
}
IntPref levelProgress(const std::string& keyName) { return {keyName, 0}; }

std::optional<std::string> levelProgressKeyProblem(std::string_view field, const std::string& name) {
    std::string known;
    // The accepted names come from the same function that supplies the keys, so a renamed key is
    // followed here without a second list to update.
    for (int mode = 1; mode <= LevelChoice::kModes; ++mode) {
        const std::string key = TotalLevelsUnlockedMode(mode).name;
        if (name == key) return std::nullopt;
        known += (known.empty() ? "" : ", ") + key;
    }
    return fmt::format("{} \"{}\" is not a level progress key (one of {})", field, name, known);
}

std::optional<std::string> cutSceneFlagProblem(std::string_view field, const std::string& name) {
    if (name == InitialCutScenePlayed.name) return std::nullopt;
    return fmt::format("{} \"{}\" is not the cut-scene flag's key (\"{}\")", field, name, InitialCutScenePlayed.name);
}

}  // namespace keys

}  // namespace furrow::game
