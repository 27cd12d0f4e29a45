#pragma once
// Advances the animators of one world once a frame, after the timed sequences
// (animation events fire here). Make one beside the world; it joins the
// world's frame loop while it lives:
//
//   World world;
//   AnimationSystem animation(world);
#include <vector>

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

  void Animate(float delta) override;

 private:
  World& world_;
  std::vector<Ref<Animator>> batch_;
};

}  // namespace engine
