/*
 * Counts the particles a system emits over a number of frames, from a steady rate, from bursts and
 * from direct calls, and checks that its random values can be repeated. The frame length of 1/16 s
 * is exact in binary, so the expected counts are exact as well. Particle lifetimes are far longer
 * than the runs, so the particle count equals the number emitted.
 */
#include <gtest/gtest.h>

#include "ParticleFixture.h"
#include "engine/core/Random.h"

namespace engine::test {
namespace {

struct EmissionCase {
  // Becomes the end of the test's name, so it must be unique and made of letters, digits or
  // underscores.
  const char* name;
  float rate;
  std::vector<ParticleBurst> bursts;
  float duration;
  bool looping;
  float delay;
  int frames;  // of 1/16 s
  int expected;
};

class EmissionCount : public ParticleTest, public ::testing::WithParamInterface<EmissionCase> {};

TEST_P(EmissionCount, EmitsWhatFallsDueInTheFramesRun) {
  const EmissionCase& c = GetParam();
  // The settings are made while the object is still switched off, as they would be when loaded
  // from content.
  ParticleSystem* ps = MakeSystem([&](ParticleSystem& p) {
    p.rateOverTime = c.rate;
    p.bursts = c.bursts;
    p.duration = c.duration;
    p.looping = c.looping;
    p.startDelay = c.delay;
  });
  ps->Play();
  Frames(c.frames);
  EXPECT_EQ(ps->particleCount(), c.expected);
}

// A burst lists time, least and greatest count, cycles and interval, where 0 cycles means no
// limit. At 8 per second, 3 frames make 1.5 particles, of which 1 is out. BurstOncePerLoop runs 40
// frames or 2.5 s, so its burst of 3 fires at 0, 1 and 2 s and gives 9. BurstRepeatsForCycle fires
// at 0, 0.25, 0.5 and 0.75 s but not again at 1 s.
INSTANTIATE_TEST_SUITE_P(
    Particles, EmissionCount,
    ::testing::Values(
        // 8 per second for one second; the half particle of each frame carries over.
        EmissionCase{"RateOverOneSecond", 8, {}, 5, true, 0, 16, 8},
        EmissionCase{"RateFractionCarriesOver", 8, {}, 5, true, 0, 3, 1},
        // A non-looping cycle of 1 s stops emitting at its end.
        EmissionCase{"RateStopsAtEndOfCycle", 8, {}, 1, false, 0, 48, 8},
        EmissionCase{"RateGoesOnWhenLooping", 8, {}, 1, true, 0, 48, 24},
        EmissionCase{"DelayHoldsEmissionBack", 8, {}, 5, true, 0.5f, 16, 4},
        EmissionCase{"BurstAtStart", 0, {{0, 5, 5, 1, 0.01f}}, 5, true, 0, 1, 5},
        EmissionCase{"BurstNotYetDue", 0, {{0.5f, 5, 5, 1, 0.01f}}, 5, true, 0, 7, 0},
        EmissionCase{"BurstDue", 0, {{0.5f, 5, 5, 1, 0.01f}}, 5, true, 0, 9, 5},
        // Three cycles 0.25 s apart, all due by 1 s.
        EmissionCase{"BurstCycles", 0, {{0.25f, 2, 2, 3, 0.25f}}, 5, true, 0, 16, 6},
        // Unlimited cycles repeat until the end of the cycle.
        EmissionCase{"BurstRepeatsForCycle", 0, {{0, 1, 1, 0, 0.25f}}, 1, false, 0, 48, 4},
        EmissionCase{"BurstOncePerLoop", 0, {{0, 3, 3, 1, 0.01f}}, 1, true, 0, 40, 9},
        // Several bursts due in one long frame all fire.
        EmissionCase{"BurstsInOneFrame", 0, {{0, 1, 1, 1, 0}, {0.01f, 2, 2, 1, 0}, {0.05f, 4, 4, 1, 0}}, 5, true, 0,
                     1, 7}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(ParticleTest, MaxParticlesCapsEmission) {
  ParticleSystem* ps = MakeSystem([](ParticleSystem& p) {
    p.maxParticles = 10;
    p.bursts = {{0, 25, 25, 1, 0}};
  });
  ps->Play();
  Frames(1);
  // The burst of 25 was cut to the limit of 10, so a direct call finds no room either.
  ps->Emit(5);
  EXPECT_EQ(ps->particleCount(), 10);
}

TEST_F(ParticleTest, RangedValuesRepeatWithTheSameSeedAndStayInRange) {
  // Each call makes a new system, so only the seed ties one run to another.
  auto run = [&](int seed) {
    ParticleSystem* ps = MakeSystem([&](ParticleSystem& p) {
      p.randomSeed = seed;
      p.shape = ParticleShapeType::Sphere;
      p.startLifetime = MinMaxFloat(50, 100);
      p.startSize = MinMaxFloat(1, 3);
      p.startColor = MinMaxColor(Color{1, 0, 0, 1}, Color{0, 0, 1, 1});
      p.bursts = {{0, 10, 40, 1, 0}};
    });
    ps->Play();
    Frames(2);
    std::vector<Particle> out;
    ps->GetParticles(out);
    return out;
  };
  std::vector<Particle> a = run(3), b = run(3), c = run(4);
  ASSERT_GE(a.size(), 10u);
  ASSERT_LE(a.size(), 40u);
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].position, b[i].position);
    EXPECT_EQ(a[i].lifetime, b[i].lifetime);
    EXPECT_GE(a[i].size, 1.0f);
    EXPECT_LE(a[i].size, 3.0f);
    // One random share t blends all channels, so red is 1 - t and blue is t. Channels drawn apart
    // would not add up to 1.
    EXPECT_FLOAT_EQ(a[i].color.r + a[i].color.b, 1.0f);  // a blend of red and blue
  }
  // Two seeds may give the same burst count by chance, and then the first position has to differ.
  EXPECT_TRUE(a.size() != c.size() || a[0].position != c[0].position);
}

TEST_F(ParticleTest, EffectsDoNotDrawFromTheGamesRandomSequence) {
  Random::Seed(11);
  int expected = Random::Int(0, 1000000);
  // Seeding again rewinds the sequence, so the next draw matches unless the effect took a number
  // in between.
  Random::Seed(11);
  ParticleSystem* ps = MakeSystem([](ParticleSystem& p) { p.rateOverTime = 100; });
  ps->Play();
  Frames(4);
  // Makes sure that particles were born, since an idle system would pass without testing anything.
  ASSERT_GT(ps->particleCount(), 0);
  EXPECT_EQ(Random::Int(0, 1000000), expected);
}

}  // namespace
}  // namespace engine::test
