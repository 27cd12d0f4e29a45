#include "engine/anim/AnimationSystem.h"

#include "engine/anim/Animator.h"
#include "engine/core/World.h"

namespace engine {

AnimationSystem::AnimationSystem(World& world) : world_(world) { world_.AddSystem(this); }

AnimationSystem::~AnimationSystem() { world_.RemoveSystem(this); }

void AnimationSystem::Animate(float delta) {
  // A snapshot: events may switch animators on, off or destroy them.
  batch_.clear();
  for (Animator* a : Animator::Live())
    if (&a->world() == &world_) batch_.emplace_back(a);
  float unscaled = world_.clock().unscaledDeltaTime;
  for (const Ref<Animator>& ref : batch_) {
    Animator* a = ref.Get();
    if (a && a->isActiveAndEnabled()) a->Advance(a->unscaledTime ? unscaled : delta);
  }
  batch_.clear();
}

}  // namespace engine
