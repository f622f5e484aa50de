#pragma once
#include <memory>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>

#include "engine/render/GlyphAtlas.h"

namespace furrow {

// A glyph's distance field as packed in the atlas. Sizes and offsets are in
// pixels of the bake size (Font::kBakeSize); scale them by size / kBakeSize.
struct BakedGlyph {
  GlyphAtlas::Region region;  // empty (0 x 0) for glyphs with no ink, like space
  glm::vec2 topLeft{0.0f};    // bitmap's top-left corner from the pen on the baseline, y up
};

// A TrueType font: metrics for layout at any pixel size, and signed distance
// field glyphs baked into an atlas on first use (so start-up bakes nothing and
// one bake serves every size, outline and soft shadow).
//
// Sizes are em sizes in pixels, like a UI font size. Code points the font lacks
// are drawn as '?'.
class Font {
 public:
  static constexpr float kBakeSize = 40.0f;  // em pixels of the distance-field bake
  static constexpr int kSdfPadding = 6;      // pixels of distance kept around each glyph

  // Reads a .ttf file; throws std::runtime_error when it is missing or unreadable.
  explicit Font(const std::string& path);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  float ascent(float size) const;   // baseline to the top of tall letters, pixels
  float descent(float size) const;  // baseline to the bottom of descenders, positive pixels
  float lineHeight(float size) const;
  float advance(char32_t codepoint, float size) const;
  float kerning(char32_t left, char32_t right, float size) const;
  bool hasGlyph(char32_t codepoint) const;

  // Width of the widest line and height of all lines of `utf8` ('\n' breaks).
  glm::vec2 measure(std::string_view utf8, float size) const;

  // The baked glyph, baking it now if this is its first use.
  const BakedGlyph& glyph(char32_t codepoint);
  const GlyphAtlas& atlas() const;

  // Change of the atlas value (0..1) per screen pixel at `size`; turns outline
  // widths in pixels into distance-field thresholds.
  float fieldPerPixel(float size) const;
  // The widest outline or shadow blur the baked field can hold at `size`.
  float maxOutline(float size) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace furrow
