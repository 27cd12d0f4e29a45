#pragma once
// Advances the particle systems of one world. It runs in the animation phase
// of the frame, with the scaled frame time: after the game's per-frame code
// and timed sequences have played or emitted this frame's effects, before the
// late-frame calls and rendering, and frozen with the rest of the game at a
// time scale of 0. The game makes one per world at start-up.
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/WorldSystem.h"
#include "engine/particles/ParticleSystem.h"

namespace engine {

class World;

class ParticleSystemManager : public WorldSystem {
 public:
  explicit ParticleSystemManager(World& world);
  ~ParticleSystemManager() override;
  ParticleSystemManager(const ParticleSystemManager&) = delete;
  ParticleSystemManager& operator=(const ParticleSystemManager&) = delete;

  void Animate(float delta) override;

  /// Where colliding particles look for the world (null: nowhere). Not owned.
  void SetCollisionQuery(ParticleCollisionQuery* query) { environment_.collisionQuery = query; }
  ParticleCollisionQuery* collisionQuery() const { return environment_.collisionQuery; }
  /// The world's gravity (follow the physics setting).
  void SetGravity(Vec3 gravity) { environment_.gravity = gravity; }
  Vec3 gravity() const { return environment_.gravity; }

  /// The active systems of this world that have particles to draw.
  std::vector<ParticleSystem*> VisibleSystems() const;

 private:
  World& world_;
  ParticleEnvironment environment_;
  std::vector<Ref<ParticleSystem>> batch_;
};

}  // namespace engine
