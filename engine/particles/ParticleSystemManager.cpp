/*
 * Steps one world's particle systems and lists those with something to draw, picking them by world
 * address from the list that the systems of every world share.
 */
#include "engine/particles/ParticleSystemManager.h"

#include "engine/core/World.h"

namespace engine {

ParticleSystemManager::ParticleSystemManager(World& world) : world_(world) { world_.AddSystem(this); }

ParticleSystemManager::~ParticleSystemManager() { world_.RemoveSystem(this); }

void ParticleSystemManager::Animate(float delta) {
  // A collision call may create or destroy systems: step a snapshot.
  batch_.clear();
  for (ParticleSystem* ps : ParticleSystem::All())
    if (&ps->world() == &world_) batch_.emplace_back(ps);
  // Get gives null for a system destroyed earlier in this pass. The enabled state is read only
  // now, so a system switched off by a previous one's step is skipped.
  for (const auto& ref : batch_)
    if (ParticleSystem* ps = ref.Get(); ps && ps->isActiveAndEnabled()) ps->Simulate(delta, environment_);
  batch_.clear();
}

std::vector<ParticleSystem*> ParticleSystemManager::VisibleSystems() const {
  std::vector<ParticleSystem*> out;
  for (ParticleSystem* ps : ParticleSystem::All())
    if (&ps->world() == &world_ && ps->isActiveAndEnabled() && ps->particleCount() > 0) out.push_back(ps);
  return out;
}

}  // namespace engine
