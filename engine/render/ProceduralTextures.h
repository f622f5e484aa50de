#pragma once
#include <cstdint>

#include "engine/render/Colour.h"
#include "engine/render/Image.h"

// Pictures made in code for a farm that needs no texture files: ground
// noise, road and field stripes, particle sprites and UI shapes. Every
// repeating picture tiles seamlessly.
namespace furrow::textures {

Image solid(int size, Colour colour);

Image checker(int size, int cells, Colour a, Colour b);

struct NoiseStyle {
  Colour low = colourFromHex(0x5f9e3a);   // colour at the noise minimum
  Colour high = colourFromHex(0x8cc152);  // colour at the noise maximum
  int cells = 8;       // noise features across the picture; a power of two so it tiles
  int octaves = 4;     // layers of finer detail, each half the size of the last
  float speckle = 0.0f;  // 0..1: share of single-pixel flecks in `high` (grass blades, grit)
  std::uint8_t seed = 0;
};
Image noise(int size, const NoiseStyle& style);

// Ready-made ground looks for the farm.
Image grass(int size, std::uint8_t seed = 0);
Image soil(int size, int furrows, std::uint8_t seed = 0);  // ploughed earth, furrows along v
Image road(int size, std::uint8_t seed = 0);               // tarmac with a dashed centre line along v

// `count` bands across u; `duty` is the share of each band in colour a.
Image stripes(int size, int count, float duty, Colour a, Colour b);

// White disc whose alpha falls from 1 at the centre to 0 at the rim; hardness
// 0..1 is the share of the radius that stays fully opaque (particle sprites).
Image softCircle(int size, float hardness);

// Colour `inner` at the centre blending to `outer` at the rim and beyond.
Image radialGradient(int size, Colour inner, Colour outer);

// White anti-aliased ring; thickness is a share of the radius (countdown rings).
Image ring(int size, float thickness);

// A gold coin seen face on: rim, face and a raised centre mark (particles).
Image coin(int size);

// A cut gem seen face on: a light crown over a two-tone point (prizes).
Image gem(int size);

// A four-pointed glint on a soft glow, white (tint it with the colour).
Image sparkle(int size);

}  // namespace furrow::textures
