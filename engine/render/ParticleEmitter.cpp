/*
 * Simulates short-lived sprites on the CPU and keeps a parallel list ready for drawing. Emission
 * comes from play, emit or the rate inside simulate, and all of them go through spawn, which draws
 * its variation from one seeded generator. simulate ages, moves and removes the living before it
 * adds new ones, then refreshSprites turns the survivors into sprites. While enabled, the emitter
 * is registered in the render scene's list.
 */
#include "engine/render/ParticleEmitter.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Engine.h"
#include "engine/render/RenderComponents.h"

namespace furrow {
namespace {
constexpr float kTau = 6.28318530718f;
}

// The quoted names are the ones scene data and callers use, so they must stay the same when a
// member is renamed.
void ParticleEmitter::reflect(Reflector<ParticleEmitter>& r) {
  r.field("preset", &ParticleEmitter::preset)
      .field("playOnStart", &ParticleEmitter::playOnStart)
      .field("looping", &ParticleEmitter::looping)
      .field("duration", &ParticleEmitter::duration)
      .field("rate", &ParticleEmitter::rate)
      .field("burst", &ParticleEmitter::burst)
      .field("lifetime", &ParticleEmitter::lifetime)
      .field("lifetimeJitter", &ParticleEmitter::lifetimeJitter)
      .field("speed", &ParticleEmitter::speed)
      .field("speedJitter", &ParticleEmitter::speedJitter)
      .field("spread", &ParticleEmitter::spread)
      .field("gravity", &ParticleEmitter::gravity)
      .field("drag", &ParticleEmitter::drag)
      .field("startSize", &ParticleEmitter::startSize)
      .field("endSize", &ParticleEmitter::endSize)
      .field("spin", &ParticleEmitter::spin)
      .field("fadeOut", &ParticleEmitter::fadeOut)
      .field("colours", &ParticleEmitter::colours)
      .field("additive", &ParticleEmitter::additive)
      .field("texture", &ParticleEmitter::texture)
      .field("maxParticles", &ParticleEmitter::maxParticles)
      .field("seed", &ParticleEmitter::seed)
      .op("play", &ParticleEmitter::play)
      .op("stop", &ParticleEmitter::stop)
      .op("clear", &ParticleEmitter::clear)
      .op("emit", &ParticleEmitter::emit)
      .op("applyPreset", &ParticleEmitter::applyPresetByIndex);
}

void ParticleEmitter::onCreate() {
  if (preset != ParticlePreset::Custom) applyPreset(preset);
  // The multiplication spreads neighbouring seeds far apart. Adding 1 turns seed 0 into state 1,
  // since xorshift would stay at 0 forever.
  rng_ = std::uint32_t(seed) * 2654435761u + 1u;
}

void ParticleEmitter::onEnable() { RenderScene::add(RenderScene::of(engine()).emitters, *this); }
void ParticleEmitter::onDisable() { RenderScene::remove(RenderScene::of(engine()).emitters, *this); }

void ParticleEmitter::onStart() {
  if (playOnStart) play();
}

void ParticleEmitter::onUpdate() { simulate(engine().clock().frameTime()); }

// Living particles keep the colour, spin and lifetime they were born with, but gravity, drag,
// sizes and fading are read from the fields each step, so those change for them too. The seed and
// maxParticles are left alone.
void ParticleEmitter::applyPreset(ParticlePreset p) {
  preset = p;
  const auto hex = [](std::uint32_t rgb) { return glm::vec4(colourFromHex(rgb)); };
  switch (p) {
    case ParticlePreset::Custom:
      return;
    case ParticlePreset::Confetti:
      looping = false, duration = 0.0f, rate = 0.0f, burst = 90;
      lifetime = 2.6f, lifetimeJitter = 0.35f, speed = 7.0f, speedJitter = 0.45f, spread = 35.0f;
      gravity = {0.0f, -3.5f, 0.0f}, drag = 1.4f, startSize = 0.14f, endSize = 0.12f, spin = 9.0f, fadeOut = 0.25f;
      colours = {hex(0xf25c54), hex(0xf7b267), hex(0xf4e285), hex(0x5bc0eb), hex(0x9bc53d), hex(0xc879ff)};
      additive = false;
      texture = "white";  // square paper
      break;
    case ParticlePreset::MudSplash:
      looping = false, duration = 0.0f, rate = 0.0f, burst = 24;
      lifetime = 0.8f, lifetimeJitter = 0.4f, speed = 3.5f, speedJitter = 0.5f, spread = 45.0f;
      gravity = {0.0f, -12.0f, 0.0f}, drag = 0.3f, startSize = 0.12f, endSize = 0.22f, spin = 3.0f, fadeOut = 0.3f;
      colours = {hex(0x5b3a21), hex(0x6e4a2c), hex(0x4a2f1a), hex(0x7d5a3a)};
      additive = false;
      texture.clear();
      break;
    case ParticlePreset::Sparkle:
      // At 14 a second and an average life of about 0.77 s, some 11 glints are alive at a time.
      looping = true, duration = 0.0f, rate = 14.0f, burst = 0;
      lifetime = 0.9f, lifetimeJitter = 0.3f, speed = 0.6f, speedJitter = 0.5f, spread = 180.0f;
      gravity = {0.0f, 0.4f, 0.0f}, drag = 0.8f, startSize = 0.25f, endSize = 0.02f, spin = 2.0f, fadeOut = 0.5f;
      colours = {hex(0xffffff), hex(0xfff3b0), hex(0xffe066)};
      additive = true;
      texture = "sparkle";
      break;
    case ParticlePreset::Coins:
      looping = false, duration = 0.0f, rate = 0.0f, burst = 14;
      lifetime = 1.3f, lifetimeJitter = 0.2f, speed = 5.5f, speedJitter = 0.3f, spread = 25.0f;
      gravity = {0.0f, -11.0f, 0.0f}, drag = 0.2f, startSize = 0.3f, endSize = 0.3f, spin = 7.0f, fadeOut = 0.2f;
      colours = {hex(0xffffff), hex(0xfff4d6)};  // the coin picture brings the gold
      additive = false;
      texture = "coin";
      break;
  }
}

// Playing again restarts the timing and throws another burst, but leaves the living particles in
// place.
void ParticleEmitter::play() {
  playing_ = true;
  playedFor_ = 0.0f;
  emitted_ = 0.0f;
  emit(burst);
  if (rate <= 0.0f && !looping) playing_ = false;  // a burst-only emitter is done emitting
}

void ParticleEmitter::stop() { playing_ = false; }

// Emission is not stopped, so a playing emitter fills up again on the next simulate.
void ParticleEmitter::clear() {
  particles_.clear();
  sprites_.clear();
}

float ParticleEmitter::random01() {
  // xorshift32: the same seed gives the same particles on every machine.
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  // The top 24 bits fit a float exactly, so the result reaches 0 but stays below 1.
  return float(rng_ >> 8) / float(1u << 24);
}

// The order of the random01 calls is part of the result: adding, removing or moving one changes
// what every seed produces. The particle limit is checked by the callers, not here.
void ParticleEmitter::spawn() {
  const Transform& t = transform();
  // A direction inside the cone: uniform in the cap of the unit sphere.
  const float maxAngle = glm::radians(std::clamp(spread, 0.0f, 180.0f));
  // Equal steps in the cosine cover equal areas of the sphere, while equal steps in the angle
  // would crowd the axis. With a spread of 60 degrees and a draw of 0.5 this is 1 - 0.5 * 0.5 =
  // 0.75, about 41 degrees.
  const float cosTheta = 1.0f - random01() * (1.0f - std::cos(maxAngle));
  const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
  const float phi = random01() * kTau;
  const glm::vec3 local(sinTheta * std::cos(phi), cosTheta, sinTheta * std::sin(phi));
  const glm::vec3 dir = t.rotation() * local;
  Live p;
  p.position = t.position();
  p.velocity = dir * speed * (1.0f - speedJitter * random01());
  p.age = 0.0f;
  // The floor keeps the life above zero, because refreshSprites divides by it.
  p.life = std::max(lifetime * (1.0f - lifetimeJitter * random01()), 0.01f);
  p.spin = spin * (random01() * 2.0f - 1.0f);
  p.rotation = random01() * kTau;
  p.colour = colours.empty() ? glm::vec4(1.0f)
                             : colours[std::min(std::size_t(random01() * float(colours.size())), colours.size() - 1)];
  // Room for the most there can be, taken at the first spawn: a burst never grows the list.
  if (particles_.size() == particles_.capacity())
    particles_.reserve(std::max(particles_.size() + 1, std::size_t(std::max(maxParticles, 0))));
  particles_.push_back(p);
}

void ParticleEmitter::emit(int count) {
  // With a limit of 400 and 390 alive, a count of 24 adds only 10. Room goes negative if the limit
  // was lowered below the living count, and then the loop adds none.
  const int room = std::max(maxParticles, 0) - int(particles_.size());
  for (int i = 0; i < std::min(count, room); ++i) spawn();
  refreshSprites();
}

void ParticleEmitter::simulate(float dt) {
  if (dt <= 0.0f) return;
  // Age and move the living first, so new particles start where they are born.
  const float keep = std::exp(-std::max(drag, 0.0f) * dt);
  for (Live& p : particles_) {
    p.age += dt;
    // Exponential decay makes the drag factor over two half steps equal that of one whole step, so
    // it does not depend on the frame rate. The position then uses the new velocity.
    p.velocity = p.velocity * keep + gravity * dt;
    p.position += p.velocity * dt;
    p.rotation += p.spin * dt;
  }
  particles_.erase(std::remove_if(particles_.begin(), particles_.end(), [](const Live& p) { return p.age >= p.life; }),
                   particles_.end());
  if (playing_) {
    playedFor_ += dt;
    float span = dt;
    if (!looping && playedFor_ >= duration) {
      // Only the part of the step before the end counts. With a duration of 1 s, 0.95 s played and
      // a step of 0.1 s, the span is 0.05 s.
      span = std::max(0.0f, dt - (playedFor_ - duration));
      playing_ = false;
    }
    // The fraction is carried over so that slow rates are not lost to rounding. At 14 a second and
    // steps of 0.1 s, 1.4 are owed: one is born and 0.4 waits for the next step.
    emitted_ += std::max(rate, 0.0f) * span;
    const int whole = int(emitted_);
    emitted_ -= float(whole);
    const int room = std::max(maxParticles, 0) - int(particles_.size());
    // Particles that find no room are dropped, not owed, so no backlog bursts out once room
    // appears.
    for (int i = 0; i < std::min(whole, room); ++i) spawn();
  }
  refreshSprites();
}

// Must run after any change to the living list, because particles() exposes only this copy.
// Growing it can move the storage, so a span taken earlier must not be kept across updates.
void ParticleEmitter::refreshSprites() {
  sprites_.resize(particles_.size());
  for (std::size_t i = 0; i < particles_.size(); ++i) {
    const Live& p = particles_[i];
    const float t = std::clamp(p.age / p.life, 0.0f, 1.0f);
    const float fadeFrom = 1.0f - std::clamp(fadeOut, 0.0f, 1.0f);
    // With fadeOut 0.3 the fade begins at 0.7 of the life, and at 0.85 alpha is 1 - 0.15 / 0.3 =
    // 0.5. The test for a positive fadeOut also avoids dividing by zero.
    const float alpha = t > fadeFrom && fadeOut > 0.0f ? 1.0f - (t - fadeFrom) / fadeOut : 1.0f;
    sprites_[i] = Particle{p.position, startSize + (endSize - startSize) * t,
                           Colour(p.colour.r, p.colour.g, p.colour.b, p.colour.a * alpha), p.rotation};
  }
}

ParticleStyle ParticleEmitter::style() const {
  ParticleStyle s;
  s.blend = additive ? ParticleBlend::Additive : ParticleBlend::Alpha;
  return s;
}

}  // namespace furrow
