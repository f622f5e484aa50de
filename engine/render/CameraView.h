#pragma once
#include <optional>

#include <glm/mat4x4.hpp>

#include "engine/render/Colour.h"
#include "engine/render/Rect.h"

namespace furrow {

// One camera's pass: GL-style matrices (right-handed view, clip depth -1..1
// as glm::perspective makes) and the pixel viewport it draws into.
struct CameraView {
  glm::mat4 view{1.0f};
  glm::mat4 projection{1.0f};
  Rect viewport;                      // pixels, bottom-left origin
  bool clearDepth = true;             // start with empty depth (each camera sees only its own scene)
  std::optional<Colour> clearColour;  // also paint the viewport this colour first
};

}  // namespace furrow
