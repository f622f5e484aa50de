#pragma once
// Cleaning what the player types into the profile form before it is shown
// or stored. Typed text can carry anything the keyboard, a paste or a broken
// input method delivers: control characters, bytes that are not UTF-8,
// direction overrides that flip how the rest of a line reads, thousands of
// characters. The name keeps every printable character (letters of any
// script, emoji) up to a length the screens have room for.
#include <cstddef>
#include <string>
#include <string_view>

namespace furrow::game {

// Printable characters only (no control characters, no character of
// Unicode's format category Cf, which holds the direction marks, overrides
// and zero-width characters, no malformed bytes), at most `maxCodePoints`
// code points: what the name field keeps while the player types.
std::string printableOnly(std::string_view typed, std::size_t maxCodePoints);

// The name as stored: printable only, runs of blanks folded to one space,
// no blanks at either end, at most `maxCodePoints` code points.
std::string cleanName(std::string_view typed, std::size_t maxCodePoints);

// The decimal digits of `typed`, at most `maxDigits` of them.
std::string digitsOnly(std::string_view typed, std::size_t maxDigits);

// True for text that is empty or blanks only.
bool isBlank(std::string_view text);

}  // namespace furrow::game
