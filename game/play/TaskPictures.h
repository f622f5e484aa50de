#pragma once
// Pictures of the instruction panel's icon that no glyph of the game's font
// draws well, painted at start-up and added to the texture library by name
// (an Image's `picture`):
//   "icon_tractor"  a tractor seen side on: boarding tasks
#include <string_view>

namespace furrow {
class Image;
}

namespace furrow::game {

inline constexpr std::string_view kTractorPicture = "icon_tractor";

// The side-on tractor, `size` pixels square: dark brown with a cream rim, as
// the panel's glyphs are drawn.
Image tractorPicture(int size);

// Adds the pictures above to the texture library (once is enough; again
// replaces them).
void addTaskPictures();

}  // namespace furrow::game
