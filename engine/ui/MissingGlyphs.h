#pragma once
// Texts of a scene that the UI font cannot draw in full. A character the font
// lacks is drawn as '?', which on a phone reads as a broken game; checking
// when a scene is built turns it into a line in the log that names the text.
#include <string>
#include <vector>

namespace furrow {
class Font;
class Scene;
}  // namespace furrow

namespace furrow::ui {

struct MissingGlyphs {
    std::string path;              // the object holding the Text
    std::string text;              // the whole text, as written in the data
    std::vector<char32_t> absent;  // each character the font lacks, once, in order of appearance
};

// Every Text in the scene's objects, shown or hidden, whose characters are
// not all in `font` (line breaks and spaces need no glyph).
std::vector<MissingGlyphs> findMissingGlyphs(const Scene& scene, const Font& font);

// The same, with an error line for each such text; returns how many there were.
int reportMissingGlyphs(const Scene& scene, const Font& font);

}  // namespace furrow::ui
