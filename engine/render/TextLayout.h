#pragma once
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/render/Rect.h"
#include "engine/render/TextStyle.h"

namespace furrow {

class Font;

// Where each glyph of a text goes inside a box: lines broken at '\n' and,
// with wrapping on, at spaces to fit the box width (a word wider than the box
// breaks between letters). Lines are aligned in the box; text taller or wider
// than the box overflows it rather than being cut. Coordinates are UI pixels
// with y up, pens on whole pixels so glyphs stay sharp.
class TextLayout {
 public:
  struct Glyph {
    char32_t codepoint;
    glm::vec2 pen;  // left end of the glyph on its baseline
  };
  struct Line {
    std::size_t firstGlyph = 0;
    std::size_t glyphCount = 0;
    float width = 0.0f;  // without trailing spaces
    float baseline = 0.0f;
    float left = 0.0f;
  };

  TextLayout(const Font& font, std::string_view utf8, const Rect& box, const TextStyle& style);

  const std::vector<Glyph>& glyphs() const { return glyphs_; }
  const std::vector<Line>& lines() const { return lines_; }
  // Around all lines: widest line by the lines' total height.
  Rect bounds() const { return bounds_; }

 private:
  std::vector<Glyph> glyphs_;
  std::vector<Line> lines_;
  Rect bounds_;
};

}  // namespace furrow
