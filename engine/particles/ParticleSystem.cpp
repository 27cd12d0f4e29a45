/*
 * Each step moves and collides the living particles, then emits new ones along the emission cycle,
 * then tells components what was hit. A particle born in a step therefore first moves in the next
 * one. Play, Stop and Pause steer this through emitting_ and paused_ and reach child systems too,
 * while Emit adds to this system alone. Particles are stored in simulation space and converted to
 * world space for collision queries and for GetParticles.
 */
#include "engine/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/SceneObject.h"

namespace engine {

ENGINE_REGISTER(ParticleSystem) {
  type.Field("duration", &ParticleSystem::duration)
      .Field("looping", &ParticleSystem::looping)
      .Field("playOnAwake", &ParticleSystem::playOnAwake)
      .Field("startDelay", &ParticleSystem::startDelay)
      .Field("simulationSpeed", &ParticleSystem::simulationSpeed)
      .Field("startLifetime", &ParticleSystem::startLifetime)
      .Field("startSpeed", &ParticleSystem::startSpeed)
      .Field("startSize", &ParticleSystem::startSize)
      .Field("startColor", &ParticleSystem::startColor)
      .Field("gravityModifier", &ParticleSystem::gravityModifier)
      .Field("simulationSpace", &ParticleSystem::simulationSpace)
      .Field("maxParticles", &ParticleSystem::maxParticles)
      .Field("randomSeed", &ParticleSystem::randomSeed)
      .Field("rateOverTime", &ParticleSystem::rateOverTime)
      .Field("bursts", &ParticleSystem::bursts)
      .Field("shape", &ParticleSystem::shape)
      .Field("shapeRadius", &ParticleSystem::shapeRadius)
      .Field("shapeAngle", &ParticleSystem::shapeAngle)
      .Field("shapeBox", &ParticleSystem::shapeBox)
      .Field("collision", &ParticleSystem::collision)
      .Field("collidesWith", &ParticleSystem::collidesWith)
      .Field("collisionBounce", &ParticleSystem::collisionBounce)
      .Field("collisionDampen", &ParticleSystem::collisionDampen)
      .Field("collisionLifetimeLoss", &ParticleSystem::collisionLifetimeLoss)
      .Method("Play", &ParticleSystem::Play)
      .Method("Stop", &ParticleSystem::Stop)
      .Method("Clear", &ParticleSystem::Clear)
      .Method("Pause", &ParticleSystem::Pause)
      .Method("Emit", &ParticleSystem::Emit)
      .Method("IsPlaying", &ParticleSystem::isPlaying)
      .Method("ParticleCount", &ParticleSystem::particleCount);
}

namespace {

// A cycle shorter than this would spin the emission loop for nothing.
constexpr float kMinDuration = 0.05f;
// Particles leave a surface by this much so the next step does not hit it again.
constexpr float kSurfaceOffset = 1e-3f;

// A static inside the function is built on first use, so it exists whatever the order of static
// initialisation.
std::vector<ParticleSystem*>& Registry() {
  static std::vector<ParticleSystem*> systems;
  return systems;
}

bool IsLocal(ParticleSimulationSpace space) { return space == ParticleSimulationSpace::Local; }

uint64_t HashText(const std::string& text) {
  uint64_t h = 1469598103934665603ull;  // FNV-1a
  for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
  return h;
}

}  // namespace

const std::vector<ParticleSystem*>& ParticleSystem::All() { return Registry(); }

ParticleSystem::~ParticleSystem() { Unregister(); }

void ParticleSystem::Unregister() {
  // Both OnDestroy and the destructor come here; the flag makes the second call do nothing.
  if (!registered_) return;
  std::erase(Registry(), this);
  registered_ = false;
}

void ParticleSystem::OnCreate() {
  Registry().push_back(this);
  registered_ = true;
  // A set seed repeats the same effect. Zero mixes in the instance id, so systems with the same
  // path still differ. The cast through 32 bits keeps a negative seed from being sign-extended.
  uint64_t seed = randomSeed != 0 ? static_cast<uint64_t>(static_cast<uint32_t>(randomSeed))
                                  : HashText(object().Path()) ^ (InstanceId() * 0x9E3779B97F4A7C15ull);
  random_.Seed(seed);
}

void ParticleSystem::OnEnable() {
  if (playOnAwake) PlaySelf();
}

// Unlike Stop, which lets living particles run out, disabling drops them at once.
void ParticleSystem::OnDisable() {
  emitting_ = paused_ = false;
  particles_.clear();
}

void ParticleSystem::OnDestroy() { Unregister(); }

// ---- control ----------------------------------------------------------------

template <class Action>
void ParticleSystem::ForSelfAndChildren(Action action) {
  for (ParticleSystem* ps : object().GetComponentsInChildren<ParticleSystem>(true)) action(*ps);
}

void ParticleSystem::Play() {
  ForSelfAndChildren([](ParticleSystem& ps) { ps.PlaySelf(); });
}

void ParticleSystem::PlaySelf() {
  // Resuming keeps the cycle time, the carry and the remaining delay. If emission had ended before
  // the pause, this only sets the remaining particles moving again.
  if (paused_) {
    paused_ = false;
    return;
  }
  if (emitting_) return;  // already in its cycle
  emitting_ = true;
  time_ = 0;
  rateCarry_ = 0;
  delayLeft_ = std::max(0.0f, startDelay);
}

void ParticleSystem::Stop() {
  ForSelfAndChildren([](ParticleSystem& ps) { ps.emitting_ = ps.paused_ = false; });
}

void ParticleSystem::Clear() {
  ForSelfAndChildren([](ParticleSystem& ps) { ps.particles_.clear(); });
}

void ParticleSystem::Pause() {
  // An idle system isn't marked as paused, or the next Play would only lift the pause instead of
  // starting a cycle.
  ForSelfAndChildren([](ParticleSystem& ps) { ps.paused_ = ps.emitting_ || !ps.particles_.empty(); });
}

void ParticleSystem::Emit(int count) { Spawn(count); }

// ---- simulation ----------------------------------------------------------------

void ParticleSystem::Simulate(float delta, const ParticleEnvironment& environment) {
  // Comes before the pause check, so a paused system doesn't keep showing the hits of an earlier
  // step.
  collisionEvents_.clear();
  float dt = delta * simulationSpeed;
  // Written this way round so that NaN is turned away along with zero and negative steps.
  if (paused_ || !(dt > 0)) return;
  MoveParticles(dt, environment);
  if (emitting_) RunEmission(dt);
  DeliverCollisions();
}

// Ages and moves the particles and closes the gaps of dead ones in a single pass. kept never
// passes i, so a write can't overwrite a particle that is still to be read.
void ParticleSystem::MoveParticles(float dt, const ParticleEnvironment& environment) {
  Vec3 gravity = FromWorldVector(environment.gravity * gravityModifier);
  bool collide = collision && environment.collisionQuery;
  size_t kept = 0;
  for (size_t i = 0; i < particles_.size(); ++i) {
    Particle p = particles_[i];
    p.age += dt;
    if (p.age >= p.lifetime) continue;
    Vec3 from = p.position;
    // Velocity changes before position: from rest, with gravity -10 and a step of 0.1, the speed
    // becomes -1 and the particle already moves by -0.1.
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
    // A hit can cut the lifetime below the age; the particle then goes at once, but its event
    // stays recorded.
    if (collide && Collide(p, from, *environment.collisionQuery) && p.age >= p.lifetime) continue;
    particles_[kept++] = p;
  }
  particles_.resize(kept);
}

bool ParticleSystem::Collide(Particle& p, Vec3 from, ParticleCollisionQuery& query) {
  ParticleHit hit;
  Vec3 worldFrom = ToWorldPoint(from);
  if (!query.SegmentCast(worldFrom, ToWorldPoint(p.position), static_cast<unsigned>(collidesWith), hit))
    return false;
  Vec3 n = math::Normalized(hit.normal);
  Vec3 v = ToWorldVector(p.velocity);
  collisionEvents_.push_back({hit.object, hit.point, n, v});
  // Splits the velocity into a part along the normal, which is reversed and scaled by bounce, and
  // a part along the surface, which is dampened. With an upward normal and both settings at 0.5,
  // (3, -4, 0) becomes (1.5, 2, 0).
  Vec3 intoSurface = glm::dot(v, n) * n;
  Vec3 along = v - intoSurface;
  p.velocity = FromWorldVector(along * (1 - collisionDampen) - intoSurface * collisionBounce);
  p.position = FromWorldPoint(hit.point + n * kSurfaceOffset);
  // Takes a share of the whole lifetime, not of what is left: at 0.25, 4 seconds become 3, then
  // 2.25.
  p.lifetime -= p.lifetime * math::Clamp01(collisionLifetimeLoss);
  return true;
}

void ParticleSystem::RunEmission(float dt) {
  // The delay uses up only its part of the step: 0.3 left in a step of 0.5 leaves 0.2 for
  // emission.
  if (delayLeft_ > 0) {
    float wait = std::min(delayLeft_, dt);
    delayLeft_ -= wait;
    dt -= wait;
  }
  float cycle = std::max(duration, kMinDuration);
  // A long step can cover several cycles. With a looping cycle of 1, a time of 0.8 and a step of
  // 1.5, the spans are 0.8 to 1, 0 to 1 and 0 to 0.3.
  while (dt > 0 && emitting_) {
    bool reachesEnd = dt >= cycle - time_;
    float t1 = reachesEnd ? cycle : time_ + dt;
    EmitSpan(time_, t1);
    dt -= t1 - time_;
    time_ = t1;
    if (!reachesEnd) break;
    if (looping) {
      time_ = 0;
    } else {
      emitting_ = false;
    }
  }
}

// Emits what falls due in [t0, t1) of the current cycle.
void ParticleSystem::EmitSpan(float t0, float t1) {
  // The fraction carries over, so slow rates still emit: at 10 per second and steps of 0.16, the
  // first step gives 1 and keeps 0.6, the next gives 2 and keeps 0.2.
  rateCarry_ += std::max(0.0f, rateOverTime) * (t1 - t0);
  int due = static_cast<int>(std::floor(rateCarry_));
  rateCarry_ -= static_cast<float>(due);
  Spawn(due);
  float cycle = std::max(duration, kMinDuration);
  for (const ParticleBurst& b : bursts) {
    float step = b.interval > 0 ? b.interval : cycle;
    // Skips repeats that are already past: for a burst at 0 every 0.5 and a span from 1.2, the
    // first is number 3, at 1.5. Without an interval the step is a whole cycle, and with cycles at
    // zero or below the repeats run to the cycle's end.
    int first = t0 <= b.time ? 0 : static_cast<int>(std::ceil((t0 - b.time) / step));
    for (int k = first; b.cycles <= 0 || k < b.cycles; ++k) {
      float at = b.time + static_cast<float>(k) * step;
      if (at >= t1 || at >= cycle) break;
      if (at >= t0) Spawn(random_.Int(b.minCount, b.maxCount));
    }
  }
}

void ParticleSystem::Spawn(int count) {
  // What doesn't fit under maxParticles is dropped, not saved for later. A negative count spawns
  // nothing.
  count = std::min(count, maxParticles - particleCount());
  for (int i = 0; i < count; ++i) {
    // The order of these draws is part of what a seed reproduces; moving one changes every effect
    // with a fixed seed.
    ParticleShapeSample s = SampleParticleShape(shape, shapeRadius, shapeAngle, shapeBox, random_);
    Particle p;
    p.lifetime = startLifetime.Evaluate(random_);
    p.velocity = s.direction * startSpeed.Evaluate(random_);
    p.size = startSize.Evaluate(random_);
    p.color = startColor.Evaluate(random_);
    p.position = s.position;
    // World-space particles take the transform at birth only, so they stay behind when the object
    // moves on.
    if (!IsLocal(simulationSpace)) {
      p.position = transform().TransformPoint(s.position);
      p.velocity = transform().TransformDirection(p.velocity);
    }
    if (p.lifetime > 0) particles_.push_back(p);
  }
}

// One call per object hit this step, as the hits of a frame are one contact.
void ParticleSystem::DeliverCollisions() {
  if (collisionEvents_.empty()) return;
  std::vector<Ref<SceneObject>> hitObjects;
  for (const auto& e : collisionEvents_)
    if (e.object && std::find(hitObjects.begin(), hitObjects.end(), e.object) == hitObjects.end())
      hitObjects.push_back(e.object);
  // A handler may destroy this object, so the loop works only with locals and checks self before
  // each hit object. The receivers are listed beforehand because a handler may also add or remove
  // components.
  Ref<SceneObject> self = &object();
  for (const auto& hit : hitObjects) {
    if (!self) return;
    std::vector<Ref<Component>> receivers;
    for (const auto& c : self->components()) receivers.emplace_back(c.get());
    for (const auto& receiver : receivers) {
      SceneObject* other = hit.Get();
      if (!other) break;
      if (Component* c = receiver.Get(); c && c->isActiveAndEnabled()) c->OnParticleCollision(*other);
    }
  }
}

// ---- spaces: simulation space <-> world ----------------------------------------

Vec3 ParticleSystem::ToWorldPoint(Vec3 p) const {
  return IsLocal(simulationSpace) ? transform().TransformPoint(p) : p;
}
Vec3 ParticleSystem::ToWorldVector(Vec3 v) const {
  return IsLocal(simulationSpace) ? transform().TransformVector(v) : v;
}
Vec3 ParticleSystem::FromWorldPoint(Vec3 p) const {
  return IsLocal(simulationSpace) ? transform().InverseTransformPoint(p) : p;
}
Vec3 ParticleSystem::FromWorldVector(Vec3 v) const {
  return IsLocal(simulationSpace) ? transform().InverseTransformVector(v) : v;
}

void ParticleSystem::GetParticles(std::vector<Particle>& out) const {
  // Only the copy is converted; the stored particles stay in simulation space.
  out = particles_;
  if (!IsLocal(simulationSpace)) return;
  for (Particle& p : out) {
    p.position = ToWorldPoint(p.position);
    p.velocity = ToWorldVector(p.velocity);
  }
}

}  // namespace engine
