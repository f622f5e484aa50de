#pragma once
#include <vector>

#include <glm/vec2.hpp>

namespace furrow {

enum class FillMethod { Horizontal, Vertical, Radial360 };

// Horizontal fills grow from the Left or Right edge, vertical ones from the
// Bottom or Top edge (an origin of the other axis reads as Left or Bottom).
// A radial fill sweeps around the centre starting at the middle of that edge.
enum class FillOrigin { Left, Right, Bottom, Top };

// How much of an image shows, as for progress bars and countdown rings.
struct ImageFill {
  FillMethod method = FillMethod::Horizontal;
  FillOrigin origin = FillOrigin::Left;
  float amount = 1.0f;     // 0..1 of the sweep or of the length
  bool clockwise = true;   // radial sweeps only
};

// The visible part of a unit square (0..1, y up) as counter-clockwise
// triangles, three points each. Nothing for amount 0; the whole square for 1.
// A radial fill covers the angle amount x 360 degrees, cut by the square's edges.
std::vector<glm::vec2> fillTriangles(const ImageFill& fill);

}  // namespace furrow
