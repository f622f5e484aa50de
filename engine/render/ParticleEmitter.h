#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/render/Particle.h"

namespace furrow {

// Ready-made looks. A preset other than Custom sets every tuning field below
// when the emitter is created (scene data then needs only the preset);
// applyPreset() sets them again at any time.
enum class ParticlePreset {
  Custom,     // the fields as written
  Confetti,   // one big burst of tumbling paper that drifts down (a level won)
  MudSplash,  // brown clods thrown up and falling fast (wheels in a wet field)
  Sparkle,    // a steady rise of glints, added light (something to tap)
  Coins       // a spray of spinning gold (a reward)
};

// Sprites thrown out of the object's position along its up axis and moved by
// gravity and drag, on the game clock: they freeze while the game is paused.
// Particles live in the world, so moving the emitter leaves them behind.
//
// Scene data: { "type": "ParticleEmitter", "preset": "Confetti", "playOnStart": true }
// Operations: play, stop, clear, emit(int), applyPreset(int).
class ParticleEmitter : public Component {
 public:
  ParticlePreset preset = ParticlePreset::Custom;
  bool playOnStart = false;
  bool looping = true;    // keeps emitting until stop(); otherwise for `duration`
  float duration = 1.0f;  // seconds of continuous emission when not looping
  float rate = 10.0f;     // particles per second while playing
  int burst = 0;          // particles thrown at once when play() starts
  float lifetime = 1.5f;  // seconds
  float lifetimeJitter = 0.3f;  // share of the lifetime taken off at random
  float speed = 3.0f;     // metres per second at birth
  float speedJitter = 0.3f;  // share of the speed taken off at random
  float spread = 30.0f;   // half-angle in degrees of the cone around the object's up
  glm::vec3 gravity{0.0f, -9.81f, 0.0f};
  float drag = 0.5f;      // per second: the share of speed lost in a second, about
  float startSize = 0.15f;
  float endSize = 0.15f;
  float spin = 0.0f;      // radians per second at most, either way
  float fadeOut = 0.3f;   // share of the life at its end spent fading away
  std::vector<glm::vec4> colours{glm::vec4(1.0f)};  // each particle takes one at random
  bool additive = false;
  std::string texture;  // a TextureLibrary name; empty for a soft round blob
  int maxParticles = 400;
  int seed = 1;

  static void reflect(Reflector<ParticleEmitter>& r);
  void onCreate() override;
  void onEnable() override;
  void onStart() override;
  void onUpdate() override;
  void onDisable() override;

  void play();   // burst now, then continuous emission as configured
  void stop();   // no new particles; the living ones finish their lives
  void clear();  // removes every particle at once
  void emit(int count);
  void applyPreset(ParticlePreset p);
  void applyPresetByIndex(int p) { applyPreset(static_cast<ParticlePreset>(p)); }

  // Advances the particles by `dt` seconds (onUpdate calls it with the game
  // clock's frame time).
  void simulate(float dt);

  bool playing() const { return playing_; }
  // True while it emits or any particle lives.
  bool busy() const { return playing_ || !particles_.empty(); }
  std::size_t particleCount() const { return particles_.size(); }
  std::span<const Particle> particles() const { return sprites_; }
  // Blending only: RenderSystem fills in the texture from `texture`.
  ParticleStyle style() const;

 private:
  struct Live {
    glm::vec3 position, velocity;
    float age, life, spin, rotation;
    glm::vec4 colour;
  };
  float random01();
  void spawn();
  void refreshSprites();

  std::vector<Live> particles_;
  std::vector<Particle> sprites_;
  bool playing_ = false;
  float emitted_ = 0.0f;  // fractional particles owed by the rate
  float playedFor_ = 0.0f;
  std::uint32_t rng_ = 1;
};

}  // namespace furrow
