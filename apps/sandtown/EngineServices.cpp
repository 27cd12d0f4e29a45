/*
 * Builds the services of one world in its constructor: some are owned here, others are attached to
 * the world itself. The world is held by reference and must outlive this object, since the
 * destructor still uses it.
 */
#include "apps/sandtown/EngineServices.h"

#include "engine/anim/AnimationSystem.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioSystem.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/particles/ParticleSystemManager.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/VisibilitySystem.h"
#include "engine/ui/UiEventSystem.h"

namespace sandtown {

EngineServices::EngineServices(engine::World& world, std::unique_ptr<engine::AudioBackend> audio)
    : world_(world) {
  ui_ = std::make_unique<engine::UiEventSystem>(world);
  audio_ = std::make_unique<engine::AudioSystem>(world, std::move(audio));
  engine::PhysicsWorld::Attach(world);
  engine::NavMeshSystem::Attach(world);
  animation_ = std::make_unique<engine::AnimationSystem>(world);
  particles_ = std::make_unique<engine::ParticleSystemManager>(world);
  engine::VisibilitySystem::Attach(world);
  engine::RenderSystem::Attach(world);
}

// The detach runs before the owned members are destroyed, which then go in reverse order of
// declaration, particles first.
EngineServices::~EngineServices() { engine::NavMeshSystem::Detach(world_); }

}  // namespace sandtown
