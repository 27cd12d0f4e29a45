/*
 * Loads particle settings from JSON through the field descriptions of ParticleSystem and checks
 * the values, the error texts and what a copy takes along. Load parses the text and hands it to
 * the field's own loader, which writes into the system or returns false with a message in error.
 */
#include <gtest/gtest.h>

#include "ParticleFixture.h"

namespace engine::test {
namespace {

// Refuses every reference and asset, so a field that asked for one would fail with a clear
// message.
class NoReferences : public LoadContext {
 public:
  Object* ResolveReference(std::string_view, const std::function<bool(Object*)>&, std::string& error) override {
    error = "no references here";
    return nullptr;
  }
  std::shared_ptr<void> ResolveAsset(std::type_index, std::string_view, std::string& error) override {
    error = "no assets here";
    return nullptr;
  }
};

class ParticleContentTest : public ParticleTest {
 protected:
  // The field name must exist, since the result of the lookup is used without a check.
  bool Load(ParticleSystem& ps, const char* field, const char* json, std::string& error) {
    NoReferences context;
    return ParticleSystem::StaticType().FindField(field)->load(ps, Json::parse(json), context, error);
  }
};

TEST_F(ParticleContentTest, RangesBurstsAndEnumsLoadFromContent) {
  ParticleSystem* ps = MakeSystem();
  std::string error;
  ASSERT_TRUE(Load(*ps, "startSpeed", "3", error)) << error;
  // A single number stands for a range whose two ends are equal.
  EXPECT_EQ(ps->startSpeed, MinMaxFloat(3));
  ASSERT_TRUE(Load(*ps, "startLifetime", "[1, 2]", error)) << error;
  EXPECT_EQ(ps->startLifetime, MinMaxFloat(1, 2));
  ASSERT_TRUE(Load(*ps, "startSize", R"({"min": 0.5, "max": 4})", error)) << error;
  EXPECT_EQ(ps->startSize, MinMaxFloat(0.5f, 4));
  ASSERT_TRUE(Load(*ps, "startColor", R"({"min": "#ff0000", "max": [0, 0, 1]})", error)) << error;
  // The ends may use different notations, and a colour given without alpha becomes opaque.
  EXPECT_EQ(ps->startColor, MinMaxColor(Color{1, 0, 0, 1}, Color{0, 0, 1, 1}));
  ASSERT_TRUE(Load(*ps, "bursts", R"([{"time": 0.1, "count": [2, 5], "cycles": 3, "interval": 0.2}, {"count": 7}])",
                   error))
      << error;
  ASSERT_EQ(ps->bursts.size(), 2u);
  // The members are time, least count, greatest count, cycles and interval, so "count": [2, 5]
  // fills two of them.
  EXPECT_EQ(ps->bursts[0], (ParticleBurst{0.1f, 2, 5, 3, 0.2f}));
  // Only the count was given: 7 fills both ends, and the rest keep their defaults of time 0, one
  // cycle and interval 0.01.
  EXPECT_EQ(ps->bursts[1], (ParticleBurst{0, 7, 7, 1, 0.01f}));
  ASSERT_TRUE(Load(*ps, "shape", R"("Sphere")", error)) << error;
  EXPECT_EQ(ps->shape, ParticleShapeType::Sphere);
  ASSERT_TRUE(Load(*ps, "simulationSpace", R"("World")", error)) << error;
  EXPECT_EQ(ps->simulationSpace, ParticleSimulationSpace::World);
}

TEST_F(ParticleContentTest, BadValuesSayWhatIsWrong) {
  ParticleSystem* ps = MakeSystem();
  std::string error;
  // A range with its ends the wrong way round is refused rather than swapped, and the message
  // gives the item's position counted from 0.
  EXPECT_FALSE(Load(*ps, "bursts", R"([{"count": [5, 2]}])", error));
  EXPECT_NE(error.find("item 0: count"), std::string::npos) << error;
  EXPECT_FALSE(Load(*ps, "startSpeed", R"("fast")", error));
  EXPECT_NE(error.find("expected a number"), std::string::npos) << error;
}

TEST_F(ParticleContentTest, CopiesKeepTheSettingsButNotTheParticles) {
  ParticleSystem* ps = MakeSystem([](ParticleSystem& p) {
    p.startSpeed = MinMaxFloat(2, 3);
    p.startColor = MinMaxColor(Color{1, 0, 0, 1}, Color{0, 1, 0, 1});
    p.bursts = {{0.5f, 1, 2, 2, 0.1f}};
  });
  // Without live particles in the original, the zero count in the copy would prove nothing.
  ps->Emit(4);
  SceneObject* copy = world.Instantiate(ps->object());
  auto* copied = copy->GetComponent<ParticleSystem>();
  EXPECT_EQ(copied->startSpeed, ps->startSpeed);
  EXPECT_EQ(copied->startColor, ps->startColor);
  EXPECT_EQ(copied->bursts, ps->bursts);
  EXPECT_EQ(copied->particleCount(), 0);
}

}  // namespace
}  // namespace engine::test
