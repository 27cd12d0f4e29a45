#pragma once
// Advances the animators of one world once a frame, after the timed sequences
// (animation events fire here). Make one beside the world; it joins the
// world's frame loop while it lives:
//
//   World world;
//   AnimationSystem animation(world);
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/WorldSystem.h"

namespace engine {

class Animator;
class World;

class AnimationSystem final : public WorldSystem {
 public:
  explicit AnimationSystem(World& world);
  ~AnimationSystem() override;
  AnimationSystem(const AnimationSystem&) = delete;
  AnimationSystem& operator=(const AnimationSystem&) = delete;

  /// Where animation detail can be seen (the player). Animators that ask for it
  /// (Animator::lowRateWhenFar) advance every 2nd frame beyond detailRadius of
  /// it and every 4th beyond twice that. Without a focus every frame.
  void SetDetailFocus(std::optional<Vec3> focus) { focus_ = focus; }
  float detailRadius = 40;

  void Animate(float delta) override;

 private:
  /// Every how many frames the animator advances.
  unsigned Interval(const Animator& animator) const;

  World& world_;
  std::vector<Ref<Animator>> batch_;
  std::optional<Vec3> focus_;
  unsigned frame_ = 0;
};

}  // namespace engine
