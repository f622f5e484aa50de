#pragma once
#include <optional>

#include <glm/vec2.hpp>

#include "engine/render/Colour.h"

namespace furrow {

struct DropShadow {
  glm::vec2 offset{0.0f, -4.0f};  // pixels, y up
  float blur = 6.0f;              // pixels of soft edge
  Colour colour{0.0f, 0.0f, 0.0f, 0.3f};
};

// A rounded rectangle for buttons and panels, drawn with smooth edges at any
// size (no 9-slice pictures needed).
struct PanelStyle {
  Colour fill = colours::white;
  std::optional<Colour> fillBottom;  // fades from `fill` at the top to this at the bottom
  float cornerRadius = 12.0f;        // pixels, limited to half the shorter side
  float outlineWidth = 0.0f;         // pixels inside the edge; 0 draws none
  Colour outlineColour = colours::black;
  std::optional<DropShadow> shadow;
};

}  // namespace furrow
