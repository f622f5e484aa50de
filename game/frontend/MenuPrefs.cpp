#include "game/frontend/MenuPrefs.h"

#include <algorithm>
#include <limits>

#include "engine/platform/Log.h"

namespace furrow::game {

// A stored int reads the same whatever default is asked for; a value of
// another type reads as the default, so two different defaults tell them apart.
bool holdsOtherThanInt(const IntPref& key) { return key.present() && key.get(0) != key.get(1); }

int storedInt(const IntPref& key, int low, int high, int fallback) {
    if (!key.present()) return fallback;
    if (holdsOtherThanInt(key)) {
        logError("stored {} is not a whole number; using {}", key.name, fallback);
        return fallback;
    }
    const int value = key.get();
    if (value < low || value > high) {
        logError("stored {} = {} is out of range ({} to {}); using {}", key.name, value, low, high, fallback);
        return fallback;
    }
    return value;
}

bool storedFlag(const IntPref& key, bool fallback) { return storedInt(key, 0, 1, fallback ? 1 : 0) == 1; }

// A damaged key reads as what the game writes there first: mode 1 open, the others locked.
bool modeOpen(int mode) { return storedFlag(keys::UnlockedModeType(mode), mode == 1); }

int storedLevelProgress(const IntPref& key, int levelCount) {
    const int last = std::max(levelCount - 1, 0);
    return std::min(storedInt(key, 0, std::numeric_limits<int>::max(), 0), last);
}

}  // namespace furrow::game
