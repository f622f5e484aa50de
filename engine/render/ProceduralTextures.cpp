/*
 * Paints square pictures from formulas. Except for the plain fill, each generator hands a function
 * of u, v and pixel position to one shared loop, which visits the pixels and stores the colours it
 * returns. The ground looks blend colours by layered wrapping noise, with a per-pixel hash for
 * flecks, while shapes such as the ring and the gem turn distances into alpha. Nothing is kept
 * between calls, so the same arguments give the same picture.
 */
#include "engine/render/ProceduralTextures.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <stb_perlin.h>

namespace furrow::textures {
namespace {

// Tiling fractal noise in -1..1 over u, v in 0..1.
float tilingNoise(float u, float v, int cells, int octaves, std::uint8_t seed) {
  float sum = 0.0f;
  float amplitude = 1.0f;
  float norm = 0.0f;
  int wrap = std::clamp(cells, 1, 256);
  // Each octave's period equals its own cell count, so opposite edges meet. Octaves whose period
  // would pass 256 are dropped: 8 cells with 3 octaves runs 8, 16 and 32, but 200 cells runs only
  // once.
  for (int o = 0; o < octaves && wrap <= 256; ++o) {
    // The shifted z and seed give each octave its own slice of noise, so the layers do not line
    // up. The seed wraps round past 255.
    sum += amplitude * stb_perlin_noise3_wrap_nonpow2(u * float(wrap), v * float(wrap), float(o) * 7.31f, wrap,
                                                      wrap, 0, static_cast<unsigned char>(seed + o));
    norm += amplitude;
    amplitude *= 0.5f;
    wrap *= 2;
  }
  // Dividing by the amplitudes really used (1.75 for three octaves) keeps the range the same
  // however many ran; with none the noise is flat 0.
  return norm > 0.0f ? sum / norm : 0.0f;
}

// A cheap repeatable hash for speckles, 0..1.
float hash01(int x, int y, std::uint8_t seed) {
  // Unsigned overflow wraps by definition, so these products are repeatable.
  std::uint32_t h = std::uint32_t(x) * 374761393u + std::uint32_t(y) * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return float(h ^ (h >> 16)) / 4294967295.0f;
}

template <class F>
Image paint(int size, F&& colourAt) {
  Image img(size, size);
  for (int row = 0; row < size; ++row)
    for (int x = 0; x < size; ++x) {
      // Sampling at pixel centres keeps u and v strictly between 0 and 1. Row 0 has the highest v:
      // at size 4 the rows give 0.875, 0.625, 0.375 and 0.125.
      const float u = (float(x) + 0.5f) / float(size);
      const float v = 1.0f - (float(row) + 0.5f) / float(size);
      img.set(x, row, colourAt(u, v, x, row));
    }
  return img;
}

// Coverage of a disc edge at distance d (in pixels) from the rim, for smooth shapes.
float edgeCoverage(float d) { return std::clamp(0.5f - d, 0.0f, 1.0f); }

}  // namespace

Image solid(int size, Colour colour) { return Image(size, size, colour); }

Image checker(int size, int cells, Colour a, Colour b) {
  const int n = std::max(cells, 1);
  return paint(size, [&](float u, float v, int, int) {
    // Truncation gives cell indices 0 to n - 1, and the parity of their sum picks the colour, so
    // the cell at u, v near 0 is `a`.
    const int cu = int(u * float(n));
    const int cv = int(v * float(n));
    return ((cu + cv) % 2 == 0) ? a : b;
  });
}

Image noise(int size, const NoiseStyle& style) {
  return paint(size, [&](float u, float v, int x, int row) {
    const float n = tilingNoise(u, v, style.cells, style.octaves, style.seed) * 0.5f + 0.5f;
    Colour c = glm::mix(style.low, style.high, glm::clamp(n, 0.0f, 1.0f));
    // The hash depends on the pixel rather than on u, v, so flecks stay one pixel wide at every
    // picture size.
    if (style.speckle > 0.0f && hash01(x, row, style.seed) < style.speckle) c = glm::mix(c, style.high, 0.6f);
    return c;
  });
}

Image grass(int size, std::uint8_t seed) {
  return noise(size, NoiseStyle{colourFromHex(0x5a9a32), colourFromHex(0x8fcb50), 4, 5, 0.08f, seed});
}

Image soil(int size, int furrows, std::uint8_t seed) {
  const Colour dark = colourFromHex(0x6b4a2f);
  const Colour light = colourFromHex(0x9c7148);
  const int n = std::max(furrows, 1);
  return paint(size, [&](float u, float v, int, int) {
    // A whole number of cosine periods fits across u, so the ridges join up at the sides; v plays
    // no part, so they run along it.
    const float ridge = 0.5f + 0.5f * std::cos(u * float(n) * 6.2831853f);
    const float grain = tilingNoise(u, v, 8, 3, seed) * 0.5f + 0.5f;
    return glm::mix(dark, light, glm::clamp(ridge * 0.65f + grain * 0.35f, 0.0f, 1.0f));
  });
}

Image road(int size, std::uint8_t seed) {
  const Colour tar = colourFromHex(0x5d6066);
  const Colour grit = colourFromHex(0x787c83);
  const Colour paintColour = colourFromHex(0xf4f1e6);
  return paint(size, [&](float u, float v, int x, int row) {
    const float grain = tilingNoise(u, v, 16, 2, seed) * 0.5f + 0.5f;
    Colour c = glm::mix(tar, grit, grain);
    if (hash01(x, row, seed) < 0.04f) c = glm::mix(c, grit, 0.7f);
    // The line is 5% of the width. Two dashes fit in v, painted from 0 to 0.275 and from 0.5 to
    // 0.775, so the pattern repeats cleanly from tile to tile.
    const bool centreLine = std::abs(u - 0.5f) < 0.025f && std::fmod(v * 2.0f, 1.0f) < 0.55f;
    const bool edgeLine = u < 0.04f || u > 0.96f;
    return (centreLine || edgeLine) ? paintColour : c;
  });
}

Image stripes(int size, int count, float duty, Colour a, Colour b) {
  const int n = std::max(count, 1);
  // With 4 bands and duty 0.25, u = 0.3 gives 1.2, whose fraction 0.2 is under the duty, so it
  // takes `a`.
  return paint(size, [&](float u, float, int, int) { return std::fmod(u * float(n), 1.0f) < duty ? a : b; });
}

Image softCircle(int size, float hardness) {
  // Stopping short of 1 keeps the divisor 1 - h above zero.
  const float h = glm::clamp(hardness, 0.0f, 0.99f);
  return paint(size, [&](float u, float v, int, int) {
    const float r = glm::length(glm::vec2(u, v) - 0.5f) * 2.0f;
    // Smoothstep from rim to core: with hardness 0.5, r = 0.75 gives t = 0.5 and alpha 0.5.
    const float t = glm::clamp((1.0f - r) / (1.0f - h), 0.0f, 1.0f);
    return Colour(1.0f, 1.0f, 1.0f, t * t * (3.0f - 2.0f * t));
  });
}

Image radialGradient(int size, Colour inner, Colour outer) {
  return paint(size, [&](float u, float v, int, int) {
    const float r = glm::clamp(glm::length(glm::vec2(u, v) - 0.5f) * 2.0f, 0.0f, 1.0f);
    return glm::mix(inner, outer, r);
  });
}

Image ring(int size, float thickness) {
  // The one-pixel margin leaves room for the softened edge inside the picture.
  const float outerR = float(size) * 0.5f - 1.0f;
  const float innerR = outerR * (1.0f - glm::clamp(thickness, 0.0f, 1.0f));
  return paint(size, [&](float u, float v, int, int) {
    const float d = glm::length(glm::vec2(u, v) - 0.5f) * float(size);
    const float a = std::min(edgeCoverage(d - outerR), edgeCoverage(innerR - d));
    return Colour(1.0f, 1.0f, 1.0f, a);
  });
}

Image coin(int size) {
  const Colour rim = colourFromHex(0xc98a00), face = colourFromHex(0xffcc33), mark = colourFromHex(0xffe680);
  const float r = float(size) * 0.5f - 1.0f;
  return paint(size, [&](float u, float v, int, int) {
    const float d = glm::length(glm::vec2(u, v) - 0.5f) * float(size);
    // The bands are shares of the radius: at size 64, r is 31, the rim starts past 25.42 and the
    // mark ends at 11.78.
    Colour c = d > r * 0.82f ? rim : (d < r * 0.38f ? mark : face);
    c.a = edgeCoverage(d - r);
    return c;
  });
}

Image gem(int size) {
  // Corners anticlockwise from the bottom point, in u, v (v up).
  const glm::vec2 corners[] = {{0.5f, 0.08f}, {0.9f, 0.6f}, {0.72f, 0.82f}, {0.28f, 0.82f}, {0.1f, 0.6f}};
  const Colour crown = colourFromHex(0xa8f0ff), left = colourFromHex(0x1f8fd6), right = colourFromHex(0x4fc3f7),
               table = colourFromHex(0xe3fbff);
  return paint(size, [&](float u, float v, int, int) {
    const glm::vec2 p(u, v);
    float outside = -1.0f;  // the largest distance past an edge: the convex shape's signed distance
    for (int i = 0; i < 5; ++i) {
      const glm::vec2 a = corners[i], b = corners[(i + 1) % 5];
      // Points outwards only because the corners run anticlockwise; reversing their order would
      // turn the shape inside out.
      const glm::vec2 n = glm::normalize(glm::vec2(b.y - a.y, a.x - b.x));
      outside = std::max(outside, glm::dot(p - a, n));
    }
    Colour c = v > 0.6f ? (v > 0.72f && std::abs(u - 0.5f) < 0.14f ? table : crown) : (u < 0.5f ? left : right);
    // The distance is in u, v units, so it is scaled to pixels first.
    c.a = edgeCoverage(outside * float(size));
    return c;
  });
}

Image sparkle(int size) {
  return paint(size, [&](float u, float v, int, int) {
    const glm::vec2 p = (glm::vec2(u, v) - 0.5f) * 2.0f;
    const float glow = std::max(0.0f, 1.0f - glm::length(p));
    // Each arm is 1/12 wide either side of its axis and fades towards its tip. At p = (0, 0.5) the
    // star gives 0.5 and the glow 0.15, so alpha is 0.65.
    const float star = std::max(0.0f, 1.0f - std::abs(p.x) * 12.0f) * std::max(0.0f, 1.0f - std::abs(p.y)) +
                       std::max(0.0f, 1.0f - std::abs(p.y) * 12.0f) * std::max(0.0f, 1.0f - std::abs(p.x));
    return Colour(1.0f, 1.0f, 1.0f, std::clamp(glow * glow * 0.6f + star, 0.0f, 1.0f));
  });
}

}  // namespace furrow::textures
