#pragma once
#include <optional>

#include <glm/vec2.hpp>

#include "engine/render/Colour.h"

namespace furrow {

enum class HAlign { Left, Centre, Right };
enum class VAlign { Top, Middle, Bottom };

struct TextShadow {
  glm::vec2 offset{2.0f, -2.0f};  // pixels, y up: the default falls below and right
  Colour colour{0.0f, 0.0f, 0.0f, 0.45f};
  float softness = 1.5f;  // blur radius in pixels
};

struct TextStyle {
  float size = 24.0f;  // em size in pixels
  Colour colour = colours::white;
  HAlign hAlign = HAlign::Left;
  VAlign vAlign = VAlign::Top;
  bool wrap = false;          // break lines at spaces (or inside long words) to fit the box width
  float lineSpacing = 1.0f;   // multiple of the font's line height
  float outlineWidth = 0.0f;  // pixels around each glyph; 0 draws no outline
  Colour outlineColour = colours::black;
  std::optional<TextShadow> shadow;
};

}  // namespace furrow
