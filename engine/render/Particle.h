#pragma once
#include <optional>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/render/Colour.h"
#include "engine/render/Handles.h"

namespace furrow {

// One camera-facing sprite (confetti, mud, coins, highlights). The layout is
// what the GPU reads, so a span of particles is uploaded as it is.
struct Particle {
  glm::vec3 position{0.0f};  // world space centre
  float size = 0.1f;         // metres across
  Colour colour = colours::white;
  float rotation = 0.0f;     // radians, turning in the screen plane
};

enum class ParticleBlend {
  Alpha,    // ordinary see-through sprites
  Additive  // glows and sparkles: colour adds to what is behind
};

struct ParticleStyle {
  std::optional<TextureId> texture;  // none uses a built-in soft round sprite
  ParticleBlend blend = ParticleBlend::Alpha;
};

// A soft dark ellipse laid flat on the ground under an object, the cheap
// stand-in for a shadow. `centre` is the ground point below the object.
struct BlobShadow {
  glm::vec3 centre{0.0f};
  glm::vec2 size{1.0f, 1.0f};  // metres along the object's x and z
  float yaw = 0.0f;            // radians about y, to follow long objects
  float opacity = 0.35f;
};

}  // namespace furrow
