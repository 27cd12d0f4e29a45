#pragma once
// A world with the animation system, controllers written inline, and small
// components that receive animation events and have fields for clips to drive.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine::test {

/// Receives animation events and carries fields that clips drive.
class EventProbe : public Behaviour {
  ENGINE_CLASS(EventProbe, Behaviour)

 public:
  std::vector<std::string> calls;  // "Hit", "HitWith 3", ...
  std::vector<double> times;       // game time of each call
  float level = 0;
  bool lit = false;
  Color tint{0, 0, 0, 1};
  Vec2 drift{0};
  Vec3 offset{0};
  Animator* stopOnHit = nullptr;  // switched off by the first Hit

  void Hit();
  void HitWith(int n) { Record("HitWith " + std::to_string(n)); }
  void Scale(float f);
  void Say(const std::string& s) { Record("Say " + s); }
  void Record(std::string call);
};

/// Stands in for the game's effects manager: what the day-night clip drives.
class FxManager : public Behaviour {
  ENGINE_CLASS(FxManager, Behaviour)

 public:
  float MyTime = -1;
  bool IsDay = false;
  Color ambientColor{0, 0, 0, 1};
  Color treeTint{0, 0, 0, 1};
  Color skyTint{0, 0, 0, 1};
  std::vector<bool> switchedWithDay;  // IsDay as each SwitchDay call saw it

  void SwitchDay() { switchedWithDay.push_back(IsDay); }
};

class AnimTest : public ::testing::Test {
 protected:
  AnimTest() {
    Log::SetStderr(false);
    world.clock().maximumDeltaTime = 0.25f;  // lets tests step in exact eighths of a second
  }

  /// A controller from inline JSON; the test fails when it does not load.
  static std::shared_ptr<AnimatorController> Controller(const std::string& json);
  /// An object with an animator playing `controller` and an event probe.
  Animator* MakeAnimator(std::shared_ptr<AnimatorController> controller, const std::string& name = "figure");
  /// Runs frames of `dt` until `seconds` of game time have passed.
  void Run(float seconds, float dt = 0.1f);

  World world;
  AnimationSystem animation{world};
};

}  // namespace engine::test
