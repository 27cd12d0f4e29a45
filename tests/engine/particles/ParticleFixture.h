#pragma once
// A world with a particle manager, and systems made for one test.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/particles/ParticleSystemManager.h"

namespace engine::test {

class ParticleTest : public ::testing::Test {
 protected:
  // A frame length that adds up exactly in binary floating point.
  static constexpr float kFrame = 1.0f / 16.0f;

  void SetUp() override { Log::SetStderr(false); }

  /// A stopped system whose particles live long enough to be counted and
  /// which emits nothing unless told; `configure` runs before it is created,
  /// as content would set it up.
  template <class Configure>
  ParticleSystem* MakeSystem(Configure configure, SceneObject* parent = nullptr) {
    SceneObject* o = world.CreateObject("fx");
    o->SetActive(false);
    if (parent) o->transform().SetParent(&parent->transform(), false);
    auto* ps = o->AddComponent<ParticleSystem>();
    ps->playOnAwake = false;
    ps->rateOverTime = 0;
    ps->startLifetime = 100;
    ps->randomSeed = 7;
    configure(*ps);
    o->SetActive(true);
    return ps;
  }
  ParticleSystem* MakeSystem() {
    return MakeSystem([](ParticleSystem&) {});
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Frame(kFrame);
  }

  World world;
  ParticleSystemManager manager{world};
};

}  // namespace engine::test
