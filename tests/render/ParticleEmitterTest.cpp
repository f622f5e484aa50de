// Particle emitters on the simulated game clock: bursts, continuous rates,
// lifetimes, pausing, presets and repeatable randomness.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/core/Engine.h"
#include "engine/render/ParticleEmitter.h"
#include "tests/platform/ParamName.h"

using namespace furrow;

namespace {

// Checks emitters through a real Engine, so particles are born, move and die only as the game
// clock runs. Each test takes an emitter from makeEmitter, overwrites the public tuning fields,
// starts it with play() and then steps the engine with advance() or runFrames(). The results are
// read back as particle counts, positions and the playing() and busy() flags. Tuning has to follow
// the preset, because applying a preset writes the same fields.
constexpr double kFrame = 1.0 / 60.0;

// Applies the preset before returning, so a test's own field values win. The component lives on an
// object inside the engine, so the reference is good only while that engine exists.
ParticleEmitter& makeEmitter(Engine& engine, ParticlePreset preset = ParticlePreset::Custom) {
  ParticleEmitter* e = engine.createObject("Fx").addComponent<ParticleEmitter>();
  e->applyPreset(preset);
  return *e;
}

}  // namespace

TEST(ParticleEmitter, BurstLivesItsLifetimeThenGoes) {
  Engine engine;
  ParticleEmitter& e = makeEmitter(engine);
  e.rate = 0.0f;
  e.looping = false;
  e.burst = 25;
  e.lifetime = 1.0f;
  // With no jitter all 25 particles share one age limit: alive at 0.9 s, gone together at 1.1 s.
  e.lifetimeJitter = 0.0f;
  e.play();
  EXPECT_EQ(e.particleCount(), 25u);
  EXPECT_FALSE(e.playing()) << "a burst-only emitter is done emitting at once";
  EXPECT_TRUE(e.busy());
  engine.advance(0.9);
  EXPECT_EQ(e.particleCount(), 25u);
  engine.advance(0.2);
  EXPECT_EQ(e.particleCount(), 0u);
  EXPECT_FALSE(e.busy());
}

TEST(ParticleEmitter, ContinuousRateEmitsOnTheGameClockAndFreezesWhenPaused) {
  Engine engine;
  ParticleEmitter& e = makeEmitter(engine);
  e.rate = 30.0f;
  // Far longer than the test runs, so nothing expires and the count equals the number emitted: 30
  // a second for 1 s, give or take one for frame rounding.
  e.lifetime = 100.0f;
  e.looping = true;
  e.play();
  engine.advance(1.0);
  EXPECT_NEAR(double(e.particleCount()), 30.0, 1.0);
  engine.clock().setBaseSpeed(0.0f);  // an advert covers the game
  const std::size_t before = e.particleCount();
  const glm::vec3 where = e.particles()[0].position;
  engine.runFrames(60, kFrame);
  EXPECT_EQ(e.particleCount(), before);
  EXPECT_EQ(e.particles()[0].position, where) << "nothing moves on a stopped clock";
  // The clock must run again before stop() is tested, or an unchanged count would prove nothing.
  engine.clock().setBaseSpeed(1.0f);
  e.stop();
  engine.advance(1.0);
  EXPECT_EQ(e.particleCount(), before) << "stopped: no new ones, the old ones live on";
  e.clear();
  EXPECT_EQ(e.particleCount(), 0u);
}

TEST(ParticleEmitter, TimedEmissionStopsAfterItsDuration) {
  Engine engine;
  ParticleEmitter& e = makeEmitter(engine);
  e.looping = false;
  // Half a second at 20 a second gives 10 particles, though the clock runs on to 2 s.
  e.duration = 0.5f;
  e.rate = 20.0f;
  e.lifetime = 100.0f;
  e.play();
  engine.advance(2.0);
  EXPECT_NEAR(double(e.particleCount()), 10.0, 1.0);
  EXPECT_FALSE(e.playing());
}

TEST(ParticleEmitter, GravityPullsAndSpreadAimsAroundUp) {
  Engine engine;
  ParticleEmitter& e = makeEmitter(engine);
  e.rate = 0.0f;
  e.burst = 50;
  e.spread = 10.0f;
  e.speed = 5.0f;
  e.speedJitter = 0.0f;
  e.drag = 0.0f;
  e.lifetime = 10.0f;
  // Without gravity, drag or speed jitter the normalized position is the launch direction. The
  // check allows one degree beyond the 10 degree spread.
  e.gravity = glm::vec3(0.0f);
  e.play();
  engine.runFrames(6, 1.0 / 60.0);  // 0.1 s in straight lines
  for (const Particle& p : e.particles()) {
    const glm::vec3 d = glm::normalize(p.position);
    EXPECT_GT(d.y, std::cos(glm::radians(11.0f))) << "inside the cone";
  }
  e.gravity = {0.0f, -9.81f, 0.0f};
  // Straight up, 5 * 1.5 - 0.5 * 9.81 * 1.5 * 1.5 is about -3.5 m, well below the half metre
  // gained earlier.
  engine.advance(1.5);
  float lowest = 1e9f;
  for (const Particle& p : e.particles()) lowest = std::min(lowest, p.position.y);
  EXPECT_LT(lowest, 0.0f) << "up at 5 m/s, down under gravity after a second and a half";
}

TEST(ParticleEmitter, SameSeedSameParticles) {
  const auto run = [](int seed) {
    Engine engine;
    ParticleEmitter& e = makeEmitter(engine, ParticlePreset::Confetti);
    e.seed = seed;
    e.onCreate();  // reseed after changing the seed in code
    e.play();
    engine.runFrames(30, kFrame);
    // Copied out because the engine and its particles are destroyed when the lambda returns.
    return std::vector<Particle>(e.particles().begin(), e.particles().end());
  };
  const auto a = run(7), b = run(7), c = run(8);
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i].position, b[i].position);
  EXPECT_NE(a[0].position, c[0].position);
}

struct PresetCase {
  ParticlePreset preset;
  bool burstOnly;
  bool additive;
};

void PrintTo(const PresetCase& c, std::ostream* os) {
  // Indexed by the enum's value, so the names must stay in the order of ParticlePreset.
  static const char* const kNames[] = {"Custom", "Confetti", "MudSplash", "Sparkle", "Coins"};
  *os << kNames[static_cast<int>(c.preset)];
}

class ParticlePresets : public ::testing::TestWithParam<PresetCase> {};

TEST_P(ParticlePresets, PresetsEmitAndFinish) {
  const PresetCase& c = GetParam();
  Engine engine;
  ParticleEmitter& e = makeEmitter(engine, c.preset);
  EXPECT_EQ(e.style().blend == ParticleBlend::Additive, c.additive);
  e.play();
  engine.advance(0.2);
  EXPECT_GT(e.particleCount(), 0u);
  EXPECT_LE(e.particleCount(), std::size_t(e.maxParticles));
  for (const Particle& p : e.particles()) {
    EXPECT_GT(p.size, 0.0f);
    EXPECT_GT(p.colour.a, 0.0f);
  }
  // A burst preset must run dry within 5 s, while a continuous one must still be emitting.
  if (c.burstOnly) {
    EXPECT_FALSE(e.playing());
    engine.advance(5.0);
    EXPECT_FALSE(e.busy()) << "a one-off effect cleans itself up";
  } else {
    engine.advance(5.0);
    EXPECT_TRUE(e.playing());
    EXPECT_GT(e.particleCount(), 0u);
  }
}

INSTANTIATE_TEST_SUITE_P(All, ParticlePresets,
                         ::testing::Values(PresetCase{ParticlePreset::Confetti, true, false},
                                           PresetCase{ParticlePreset::MudSplash, true, false},
                                           PresetCase{ParticlePreset::Sparkle, false, true},
                                           PresetCase{ParticlePreset::Coins, true, false}),
                         furrow::test::PrintedName());

TEST(ParticleEmitter, OperationsCallableByName) {
  Engine engine;
  ParticleEmitter& e = makeEmitter(engine);
  // Rate and burst are zeroed so that only the call by name can add particles.
  e.rate = 0.0f;
  e.burst = 0;
  EXPECT_TRUE(e.call("emit", 12));
  EXPECT_EQ(e.particleCount(), 12u);
  EXPECT_TRUE(e.call("clear"));
  EXPECT_EQ(e.particleCount(), 0u);
  EXPECT_TRUE(e.call("applyPreset", int(ParticlePreset::Coins)));
  EXPECT_TRUE(e.call("play"));
  // The preset replaced the zero burst set above, and the emitter was just cleared, so all 14 come
  // from play().
  EXPECT_EQ(e.particleCount(), 14u);
}
