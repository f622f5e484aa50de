#pragma once
#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include "engine/render/Colour.h"

namespace furrow {

// The sun and the ambient light. Shading wraps around the lit side (half
// Lambert) so shapes stay soft and readable, and the ambient blends from
// `ambientGround` on faces looking down to `ambientSky` on faces looking up.
struct DirectionalLight {
  glm::vec3 direction = glm::normalize(glm::vec3(-0.4f, -1.0f, 0.3f));  // the way the light travels: down, away from a camera looking along +z
  Colour colour = colourFromHex(0xfff1d6);
  float intensity = 0.85f;
  Colour ambientSky = colourFromHex(0xa9c4e0);
  Colour ambientGround = colourFromHex(0x7a6e5c);
  float ambientIntensity = 0.5f;  // scales both ambient colours
};

enum class FogMode {
  Linear,      // none before `start`, full at `end`
  Exponential  // 1 - exp(-density x distance beyond `start`)
};

struct Fog {
  FogMode mode = FogMode::Linear;
  Colour colour = colourFromHex(0xdfeaf2);  // match the sky's horizon so the land melts into it
  float start = 40.0f;  // metres from the camera
  float end = 180.0f;
  float density = 0.012f;  // per metre, exponential fog only
};

// A gradient dome behind everything the camera draws.
struct Sky {
  Colour zenith = colourFromHex(0x6fa8dc);
  Colour horizon = colourFromHex(0xdfeaf2);
  Colour ground = colourFromHex(0xc9d3c0);  // below the horizon line
  float sharpness = 0.55f;   // < 1 keeps the pale band near the horizon wide
  bool sunDisc = true;       // a soft sun opposite the light direction
  float sunSize = 0.035f;    // angular radius in radians
  Colour sunColour = colourFromHex(0xfffbe8);
};

}  // namespace furrow
