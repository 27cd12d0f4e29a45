/*
 * Gathers the world's live animators each frame and advances them by the frame's time, letting
 * distant ones skip frames and catch up later.
 */
#include "engine/anim/AnimationSystem.h"

#include "engine/anim/Animator.h"
#include "engine/core/World.h"

namespace engine {

AnimationSystem::AnimationSystem(World& world) : world_(world) { world_.AddSystem(this); }

AnimationSystem::~AnimationSystem() { world_.RemoveSystem(this); }

unsigned AnimationSystem::Interval(const Animator& animator) const {
  if (!focus_ || !animator.lowRateWhenFar) return 1;
  Vec3 away = animator.transform().position() - *focus_;
  float d2 = glm::dot(away, away);
  // Compares squared distances to avoid a square root: with radius 40, a distance of 60 gives 2
  // and one of 100 gives 4.
  return d2 <= detailRadius * detailRadius ? 1 : d2 <= 4 * detailRadius * detailRadius ? 2 : 4;
}

void AnimationSystem::Animate(float delta) {
  ++frame_;
  // A snapshot: events may switch animators on, off or destroy them.
  batch_.clear();
  for (Animator* a : Animator::Live())
    if (&a->world() == &world_) batch_.emplace_back(a);
  float unscaled = world_.clock().unscaledDeltaTime;
  for (const Ref<Animator>& ref : batch_) {
    Animator* a = ref.Get();
    if (!a || !a->isActiveAndEnabled()) continue;
    float step = (a->unscaledTime ? unscaled : delta) + a->owed_;
    unsigned interval = Interval(*a);
    // The turn shifts each animator's frames: interval 4 with turn 3 runs on frames 1, 5 and 9.
    if (interval > 1 && (frame_ + a->lowRateTurn_) % interval != 0) {
      a->owed_ = step;  // played at its next turn
      continue;
    }
    a->owed_ = 0;
    a->Advance(step);
  }
  batch_.clear();
}

}  // namespace engine
