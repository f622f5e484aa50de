#pragma once
#include <cmath>

#include <glm/vec2.hpp>

namespace furrow {

// A turn of UI draws in their own plane: `degrees` anticlockwise (y up) about
// `centre`, in pixels of the UI pass. A spinning wheel's segments, a dial's
// needle and a tilted badge are drawn turned; clips stay upright.
struct UiTurn {
  glm::vec2 centre{0.0f};
  float degrees = 0.0f;

  // Where a point of the upright picture lands once turned.
  glm::vec2 apply(glm::vec2 p) const { return centre + rotate(p - centre, degrees); }
  // Where a point on the screen was before the turn (for hit tests).
  glm::vec2 undo(glm::vec2 p) const { return centre + rotate(p - centre, -degrees); }
  // A direction (a shadow's offset) turned by `deg`.
  static glm::vec2 rotate(glm::vec2 v, float deg) {
    const float r = deg * 0.017453292519943295f, c = std::cos(r), s = std::sin(r);
    return {c * v.x - s * v.y, s * v.x + c * v.y};
  }

  bool operator==(const UiTurn&) const = default;
};

}  // namespace furrow
