/*
 * Each shot effect is a copy of a template, drawn from one of four pools by Take, which Launch and
 * Land share. Launch places a copy at the muzzle and adds a Flight; OnFrame moves the flights
 * along straight lines and hands finished ones to Arrive, which hides the tracer or the rocket's
 * body. Land is separate: no flight triggers it, so the caller must ask for the impact or blast
 * itself. ShowSight uses no pool and places one scene object for as long as it is called.
 */
#include "game/fx/HeliShotFx.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Camera.h"

namespace game {

using engine::SceneObject;
using engine::Vec3;
namespace math = engine::math;

ENGINE_REGISTER(HeliShotFx) {
  using Self = HeliShotFx;
  type.Field("tracer", &Self::tracer)
      .Field("rocket", &Self::rocket)
      .Field("impact", &Self::impact)
      .Field("blast", &Self::blast)
      .Field("sight", &Self::sight)
      .Field("sightScale", &Self::sightScale)
      .Field("tracers", &Self::tracers)
      .Field("rockets", &Self::rockets)
      .Field("impacts", &Self::impacts)
      .Field("blasts", &Self::blasts);
}

namespace {

engine::Quat Facing(Vec3 direction) {
  // A near-zero direction has no heading, and normalizing it would divide by zero; such a piece
  // keeps the identity turn.
  if (glm::length(direction) < 1e-5f) return math::Identity();
  Vec3 forward = glm::normalize(direction);
  // Straight up or down, the world's up cannot be the up of the turn.
  Vec3 up = std::abs(forward.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
  return math::LookRotation(forward, up);
}

void SetChildActive(SceneObject& piece, const char* name, bool active) {
  if (engine::Transform* child = piece.transform().Find(name)) child->object().SetActive(active);
}

}  // namespace

// Fills the pool one copy per call up to `size`, then reuses. With 16 tracers, calls 1 to 16
// create copies 0 to 15, and call 17 takes copy 0 and moves `next` to 1. A size of zero or less
// turns that effect off.
SceneObject* HeliShotFx::Take(Pool& pool, const engine::TemplateRef& from, int size) {
  if (!from || size <= 0) return nullptr;
  if (pool.copies.size() < static_cast<size_t>(size)) {
    SceneObject* copy = from->Instantiate(Vec3(0), math::Identity());
    if (!copy) return nullptr;
    pool.copies.emplace_back(copy);
    return copy;
  }
  // Ring order: the oldest copy goes again. One destroyed with its scene is made anew.
  engine::Ref<SceneObject>& slot = pool.copies[pool.next];
  pool.next = (pool.next + 1) % pool.copies.size();
  if (!slot) slot = from->Instantiate(Vec3(0), math::Identity());
  if (SceneObject* piece = slot.Get()) {
    // A piece still flying is taken over: its old flight ends here.
    std::erase_if(flights_, [piece](const Flight& f) { return f.piece.Get() == piece; });
    return piece;
  }
  return nullptr;
}

void HeliShotFx::PlayAll(SceneObject& piece) {
  piece.SetActive(true);
  for (auto* ps : piece.GetComponentsInChildren<engine::ParticleSystem>()) {
    ps->Stop();
    ps->Play();
  }
  for (auto* sound : piece.GetComponentsInChildren<engine::AudioSource>()) sound->Play();
}

void HeliShotFx::Launch(bool isRocket, Vec3 from, Vec3 to, float seconds) {
  SceneObject* piece = isRocket ? Take(rocketPool_, rocket, rockets) : Take(tracerPool_, tracer, tracers);
  if (!piece) return;
  // The piece is moved while it may still be inactive, and its trail is cleared only afterwards,
  // so no smoke from the last flight shows at the new muzzle.
  piece->transform().SetPositionAndRotation(from, Facing(to - from));
  piece->SetActive(true);
  if (isRocket) {
    // Arrive switched the body off when this copy last flew.
    SetChildActive(*piece, "Body", true);
    if (auto* trail = piece->GetComponentInChildren<engine::ParticleSystem>()) {
      trail->Clear();
      trail->Play();
    }
  }
  flights_.push_back(Flight{piece, from, to, std::max(seconds, 0.0f), 0, isRocket});
}

void HeliShotFx::Land(bool isRocket, Vec3 point, Vec3 normal) {
  SceneObject* piece = isRocket ? Take(blastPool_, blast, blasts) : Take(impactPool_, impact, impacts);
  if (!piece) return;
  piece->transform().SetPositionAndRotation(point, Facing(normal));
  PlayAll(*piece);
}

// Leaves `flights_` alone, since its callers are looping over it; they remove the flight
// themselves.
void HeliShotFx::Arrive(const Flight& flight) {
  SceneObject* piece = flight.piece.Get();
  if (!piece) return;
  if (!flight.isRocket) {
    piece->SetActive(false);
    return;
  }
  // The rocket is gone; its smoke hangs on where it flew.
  SetChildActive(*piece, "Body", false);
  if (auto* trail = piece->GetComponentInChildren<engine::ParticleSystem>()) trail->Stop();
}

void HeliShotFx::OnFrame() {
  const float dt = engine::Time::deltaTime();
  for (Flight& f : flights_) {
    f.time += dt;
    if (SceneObject* piece = f.piece.Get()) {
      // A flight of zero seconds skips the division and goes straight to its end. Otherwise 0.2 s
      // into a 0.5 s flight gives 0.4, and a late frame is capped at 1.
      float t = f.seconds > 0 ? std::min(f.time / f.seconds, 1.0f) : 1.0f;
      piece->transform().SetPosition(math::Lerp(f.from, f.to, t));
    }
  }
  // A flight whose piece was destroyed counts as arrived too, or it would stay listed until its
  // time ran out.
  auto arrived = [](const Flight& f) { return f.time >= f.seconds || !f.piece; };
  for (const Flight& f : flights_)
    if (arrived(f)) Arrive(f);
  std::erase_if(flights_, arrived);
}

void HeliShotFx::ShowSight(bool shown, Vec3 point) {
  SceneObject* cross = sight.Get();
  if (!cross) return;
  if (cross->activeSelf() != shown) cross->SetActive(shown);
  if (!shown) return;
  engine::Transform& t = cross->transform();
  engine::Camera* camera = engine::Camera::main();
  Vec3 eye = camera ? camera->transform().position() : point - Vec3(0, 0, 1);
  // Facing the camera and of one size on screen, near or far; lifted off the
  // surface toward the camera so that it is not half inside what it marks.
  Vec3 toEye = eye - point;
  // Within one unit of the camera there is no lift, as half a unit could carry the sight up to the
  // eye or past it.
  Vec3 lift = glm::length(toEye) > 1 ? glm::normalize(toEye) * 0.5f : Vec3(0);
  t.SetPositionAndRotation(point + lift, Facing(toEye));
  // At the default scale of 0.04, a point 50 units away gives size 2; nearer than 1.25 units the
  // floor of 0.05 holds.
  float size = std::max(0.05f, sightScale * math::Distance(eye, point));
  // The size is meant in world units, so the parent's scale is divided out: size 2 under a parent
  // scaled by 2 becomes a local scale of 1.
  if (engine::Transform* parent = t.parent()) size /= std::max(1e-3f, parent->lossyScale().x);
  t.SetLocalScale(Vec3(size));
}

void HeliShotFx::OnDisable() {
  for (const Flight& f : flights_) Arrive(f);
  flights_.clear();
  ShowSight(false);
}

void HeliShotFx::OnDestroy() {
  for (Pool* pool : {&tracerPool_, &rocketPool_, &impactPool_, &blastPool_})
    for (auto& copy : pool->copies)
      if (SceneObject* piece = copy.Get()) world().Destroy(piece);
}

}  // namespace game
