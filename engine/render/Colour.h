#pragma once
#include <cstdint>
#include <glm/vec4.hpp>

namespace furrow {

// Colours are straight (not premultiplied) RGBA in 0..1, in display space: the
// renderer lights and blends them as they are, so a colour picked on screen is
// the colour an unlit surface shows.
using Colour = glm::vec4;

// 0xRRGGBB with a separate alpha, the way artists write colours.
inline Colour colourFromHex(std::uint32_t rgb, float alpha = 1.0f) {
  return Colour(float((rgb >> 16) & 0xffu) / 255.0f, float((rgb >> 8) & 0xffu) / 255.0f,
                float(rgb & 0xffu) / 255.0f, alpha);
}

inline Colour withAlpha(Colour c, float alpha) { return Colour(c.r, c.g, c.b, alpha); }

namespace colours {
inline const Colour white{1.0f, 1.0f, 1.0f, 1.0f};
inline const Colour black{0.0f, 0.0f, 0.0f, 1.0f};
inline const Colour transparent{0.0f, 0.0f, 0.0f, 0.0f};
}  // namespace colours

}  // namespace furrow
