#pragma once
#include <algorithm>
#include <glm/vec2.hpp>

namespace furrow {

// An axis-aligned rectangle. In the UI and for viewports it is in pixels with
// (x, y) the bottom-left corner and y growing upwards (the GL and touch-screen
// convention of the game). Texture rectangles use the same layout in 0..1.
struct Rect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;

  static Rect unit() { return Rect{0.0f, 0.0f, 1.0f, 1.0f}; }

  float left() const { return x; }
  float right() const { return x + width; }
  float bottom() const { return y; }
  float top() const { return y + height; }
  glm::vec2 centre() const { return {x + width * 0.5f, y + height * 0.5f}; }
  glm::vec2 size() const { return {width, height}; }
  bool empty() const { return width <= 0.0f || height <= 0.0f; }
  bool contains(glm::vec2 p) const { return p.x >= x && p.x <= right() && p.y >= y && p.y <= top(); }

  bool operator==(const Rect&) const = default;
};

// The overlap of two rectangles; zero-sized (and empty()) when they do not meet.
inline Rect intersect(const Rect& a, const Rect& b) {
  const float l = std::max(a.left(), b.left());
  const float r = std::min(a.right(), b.right());
  const float bt = std::max(a.bottom(), b.bottom());
  const float t = std::min(a.top(), b.top());
  return Rect{l, bt, std::max(0.0f, r - l), std::max(0.0f, t - bt)};
}

}  // namespace furrow
