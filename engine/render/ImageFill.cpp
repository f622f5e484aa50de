/*
 * Works out which triangles of the unit square are visible for a partial fill. fillTriangles
 * clamps the amount and then either adds one rectangle for a straight fill or hands over to
 * radial, which builds a fan around the centre. The fan is cut at the square's corners, so its
 * outline follows the edges instead of a circle.
 */
#include "engine/render/ImageFill.h"

#include <algorithm>
#include <cmath>

namespace furrow {
namespace {

constexpr float kPi = 3.14159265359f;
constexpr float kTau = 2.0f * kPi;

void addRect(std::vector<glm::vec2>& out, glm::vec2 lo, glm::vec2 hi) {
  out.insert(out.end(), {lo, {hi.x, lo.y}, hi, lo, hi, {lo.x, hi.y}});
}

float startAngle(FillOrigin origin) {
  switch (origin) {
    case FillOrigin::Right: return 0.0f;
    case FillOrigin::Top: return 0.5f * kPi;
    case FillOrigin::Left: return kPi;
    case FillOrigin::Bottom: return 1.5f * kPi;
  }
  return 1.5f * kPi;
}

// Where the ray from the centre at `angle` leaves the unit square.
glm::vec2 edgePoint(float angle) {
  const glm::vec2 d(std::cos(angle), std::sin(angle));
  // Scales the direction so that its longer component becomes 0.5. That component is at least
  // about 0.7 for a unit vector, so the division cannot be by zero. Angle 0 gives (1, 0.5).
  return glm::vec2(0.5f) + d * (0.5f / std::max(std::abs(d.x), std::abs(d.y)));
}

std::vector<glm::vec2> radial(const ImageFill& fill, float amount) {
  const float sweep = amount * kTau;
  const float dir = fill.clockwise ? -1.0f : 1.0f;
  const float start = startAngle(fill.origin);
  // Angles along the sweep where the outline bends: start, every corner passed, end.
  std::vector<float> offsets{0.0f};
  for (int k = 0; k < 4; ++k) {
    const float corner = 0.25f * kPi + 0.5f * kPi * float(k);
    // The inner fmod can be negative, so a turn is added and the remainder taken again, giving 0
    // up to one turn. From Top, clockwise, amount 0.25, the corner at 45 degrees lies 45 degrees
    // along the 90 degree sweep and is kept; the one at 135 gives 315 and is skipped. Two
    // triangles result.
    const float off = std::fmod(std::fmod((corner - start) * dir, kTau) + kTau, kTau);
    if (off > 0.0f && off < sweep) offsets.push_back(off);
  }
  std::sort(offsets.begin(), offsets.end());
  offsets.push_back(sweep);
  std::vector<glm::vec2> out;
  const glm::vec2 centre(0.5f);
  for (std::size_t i = 0; i + 1 < offsets.size(); ++i) {
    const glm::vec2 a = edgePoint(start + dir * offsets[i]), b = edgePoint(start + dir * offsets[i + 1]);
    // Clockwise sweeps reach a before b in clockwise order, so the two are swapped to keep the
    // triangles counter-clockwise.
    if (fill.clockwise)
      out.insert(out.end(), {centre, b, a});
    else
      out.insert(out.end(), {centre, a, b});
  }
  return out;
}

}  // namespace

std::vector<glm::vec2> fillTriangles(const ImageFill& fill) {
  const float amount = std::clamp(fill.amount, 0.0f, 1.0f);
  std::vector<glm::vec2> out;
  if (amount <= 0.0f) return out;
  const bool fromFar = fill.origin == FillOrigin::Right || fill.origin == FillOrigin::Top;
  switch (fill.method) {
    case FillMethod::Horizontal:
      addRect(out, {fromFar ? 1.0f - amount : 0.0f, 0.0f}, {fromFar ? 1.0f : amount, 1.0f});
      break;
    case FillMethod::Vertical:
      addRect(out, {0.0f, fromFar ? 1.0f - amount : 0.0f}, {1.0f, fromFar ? 1.0f : amount});
      break;
    case FillMethod::Radial360:
      out = radial(fill, amount);
      break;
  }
  return out;
}

}  // namespace furrow
