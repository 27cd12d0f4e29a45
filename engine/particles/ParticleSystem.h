#pragma once
// A particle effect: emits particles over time and in bursts from a shape,
// moves them under gravity, optionally bounces them off the world, and keeps
// them for the renderer to draw. The ParticleSystemManager advances every
// live system once per frame, in game time.
//
// Playing: Play starts a cycle of `duration` seconds (repeated when
// `looping`) after `startDelay`; Stop ends the emission and lets the live
// particles finish; Clear removes them. A system is playing while it emits or
// any of its particles lives. Play, Stop, Clear and Pause also act on the
// systems of the object's children, as effects built from several systems
// expect; Emit acts on this system only and works whether it plays or not.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/particles/ParticleCollisionQuery.h"
#include "engine/particles/ParticleRandom.h"
#include "engine/particles/ParticleShape.h"
#include "engine/particles/ParticleTypes.h"

namespace engine {

enum class ParticleSimulationSpace {
  Local,  ///< particles move with the system's object
  World,  ///< particles stay where they were born when the object moves
};

template <>
struct EnumNames<ParticleSimulationSpace> {
  static constexpr bool defined = true;
  static constexpr const char* names[] = {"Local", "World"};
};

/// What the manager hands every system for a step.
struct ParticleEnvironment {
  Vec3 gravity{0, -9.81f, 0};
  ParticleCollisionQuery* collisionQuery = nullptr;
};

class ParticleSystem : public Component {
  ENGINE_CLASS(ParticleSystem, Component)

 public:
  ParticleSystem() = default;
  ~ParticleSystem() override;

  // Main settings.
  float duration = 5;
  bool looping = true;
  bool playOnAwake = true;
  float startDelay = 0;
  float simulationSpeed = 1;
  MinMaxFloat startLifetime{5};
  MinMaxFloat startSpeed{5};
  MinMaxFloat startSize{1};
  MinMaxColor startColor;
  float gravityModifier = 0;
  ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
  int maxParticles = 1000;
  int randomSeed = 0;  ///< 0: derived from the object, still the same every run

  // Emission.
  float rateOverTime = 10;  ///< particles per second while emitting
  std::vector<ParticleBurst> bursts;

  // Shape.
  ParticleShapeType shape = ParticleShapeType::Cone;
  float shapeRadius = 1;
  float shapeAngle = 25;
  Vec3 shapeBox{1};

  // Collision with the world.
  bool collision = false;
  int collidesWith = -1;  ///< layer mask
  float collisionBounce = 1;        ///< share of the speed into the surface kept, reflected
  float collisionDampen = 0;        ///< share of the speed along the surface lost
  float collisionLifetimeLoss = 0;  ///< share of its lifetime a particle loses per hit (1 kills)

  void Play();
  void Stop();
  void Clear();
  void Pause();
  /// Emits `count` particles now (up to maxParticles).
  void Emit(int count);

  bool isPlaying() const { return !paused_ && (emitting_ || !particles_.empty()); }
  bool isEmitting() const { return emitting_ && !paused_; }
  bool isPaused() const { return paused_; }
  bool isStopped() const { return !paused_ && !emitting_ && particles_.empty(); }
  /// Seconds into the current cycle.
  float time() const { return time_; }
  int particleCount() const { return static_cast<int>(particles_.size()); }

  /// The live particles in simulation space (the object's own space when Local).
  const std::vector<Particle>& particles() const { return particles_; }
  /// The live particles with world-space positions and velocities (sizes as born).
  void GetParticles(std::vector<Particle>& out) const;
  /// The hits of the last step.
  const std::vector<ParticleCollisionEvent>& collisionEvents() const { return collisionEvents_; }

  /// Advances the system by `delta` seconds of game time (times simulationSpeed).
  void Simulate(float delta, const ParticleEnvironment& environment);

  /// Every created, not yet destroyed system of every world.
  static const std::vector<ParticleSystem*>& All();

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  template <class Action>
  void ForSelfAndChildren(Action action);
  void PlaySelf();
  void Unregister();
  void MoveParticles(float dt, const ParticleEnvironment& environment);
  bool Collide(Particle& p, Vec3 from, ParticleCollisionQuery& query);
  void RunEmission(float dt);
  void EmitSpan(float t0, float t1);
  void Spawn(int count);
  void DeliverCollisions();
  Vec3 ToWorldPoint(Vec3 p) const;
  Vec3 ToWorldVector(Vec3 v) const;
  Vec3 FromWorldPoint(Vec3 p) const;
  Vec3 FromWorldVector(Vec3 v) const;

  std::vector<Particle> particles_;
  std::vector<ParticleCollisionEvent> collisionEvents_;
  ParticleRandom random_;
  float time_ = 0;
  float delayLeft_ = 0;
  float rateCarry_ = 0;
  bool emitting_ = false;
  bool paused_ = false;
  bool registered_ = false;
};

}  // namespace engine
