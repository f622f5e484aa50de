#pragma once
// Reading the stored values the menus show. The writers keep them in range,
// but a store copied from another build, edited by hand or damaged can hold
// anything: a mode of 9, a level of -3, a string where a number belongs. The
// menus then open with a sane value and one error line naming the key,
// instead of a lock that never opens or an index past the end of a list.
#include <string_view>

#include "game/state/PrefKeys.h"

namespace furrow::game {

// True when the key holds a value of another type than int.
bool holdsOtherThanInt(const IntPref& key);

// The stored int when it lies in [low, high]; `fallback` when the key is
// absent (quietly) or holds another type or an out-of-range value (with an
// error line saying what was found and what is used instead).
int storedInt(const IntPref& key, int low, int high, int fallback);

// A flag (0 or 1) under `key`: anything other than 0 or 1, or another type,
// reads as `fallback` with an error line.
bool storedFlag(const IntPref& key, bool fallback);

// A mode is unlocked while its key holds 1 (mode selection creates mode 1's
// as 1); another number shows its lock and its unlock offer.
bool modeOpen(int mode);

// A mode's level progress (the index of its highest open level) for a mode of
// `levelCount` levels: a count past the last level opens them all (a level
// taken out of the game leaves the count behind), a negative count or
// another type reads as 0 with an error line.
int storedLevelProgress(const IntPref& key, int levelCount);

}  // namespace furrow::game
