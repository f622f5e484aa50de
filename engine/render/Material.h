#pragma once
#include <optional>

#include <glm/vec2.hpp>

#include "engine/render/Colour.h"
#include "engine/render/Handles.h"

namespace furrow {

// How a mesh is painted: colour x texture x vertex colour, lit by the scene's
// light unless unlit. Texture coordinates become uv * uvScale + uvOffset, so
// animating uvOffset scrolls the main texture (parking marks, conveyor belts).
struct Material {
  Colour colour = colours::white;
  std::optional<TextureId> texture;  // none paints plain colour
  glm::vec2 uvScale{1.0f, 1.0f};
  glm::vec2 uvOffset{0.0f, 0.0f};
  bool unlit = false;       // emissive: shows its colour whatever the light (fog still applies)
  bool alphaBlend = false;  // see-through by colour alpha; drawn after opaque things, far to near

  bool operator==(const Material&) const = default;
};

}  // namespace furrow
