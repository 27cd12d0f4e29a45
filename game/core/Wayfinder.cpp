#include "game/core/Wayfinder.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/nav/NavArea.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/platform/Prefs.h"
#include "engine/reflect/ClassBinder.h"
#include "engine/ui/Text.h"
#include "game/core/GameHud.h"
#include "game/core/GameManager.h"

namespace game {

ENGINE_REGISTER(Wayfinder) {
  using Self = Wayfinder;
  type.Field("places", &Self::places)
      .Field("placeNames", &Self::placeNames)
      .Field("approaches", &Self::approaches)
      .Field("nextPlace", &Self::nextPlace)
      .Field("IsPointing", &Self::IsPointing)
      .Field("way", &Self::way)
      .Field("wayLength", &Self::wayLength)
      .Field("repathPeriod", &Self::repathPeriod)
      .Field("distanceTxt", &Self::distanceTxt)
      .Field("distancePath", &Self::distancePath)
      .Method("PointOn", &Self::PointOn)
      .Method("FindWay", &Self::FindWay);
}

namespace {

constexpr float kFirstLook = 2;  // seconds after the town starts
constexpr float kPeriod = 1;
constexpr float kReachMesh = 3;    // the player's middle and the marker may stand this far off the mesh
constexpr float kCornerPassed = 1.5f;  // a corner this near is behind the player already
constexpr float kApproachReach = 40;   // an approach serves the places this near it
constexpr float kApproachFoot = 3;     // the foot of the climb, where the player may still stand on the mesh
constexpr float kOnMesh = 1.2f;        // the player's middle above the walkable mesh

float Flat(engine::Vec3 a, engine::Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

}  // namespace

void Wayfinder::OnStart() {
  nextPlace = engine::Prefs::GetInt(kNextPlaceKey, nextPlace);
  InvokeRepeating("PointOn", kFirstLook, kPeriod);
}

// Ownership is judged by position, with a small tolerance for rounding.
bool Wayfinder::MarkerIsOurs() const {
  GameManager* gm = GameManager::Instance.Get();
  if (!gm || !gm->worldMarker || nextPlace < 0 || nextPlace >= static_cast<int>(places.size())) return false;
  return glm::distance(gm->worldMarker->transform().position(), places[static_cast<size_t>(nextPlace)]) < 0.01f;
}

void Wayfinder::PointOn() {
  GameManager* gm = GameManager::Instance.Get();
  if (!gm || !gm->worldMarker) return;
  if (IsPointing) {
    if (!MarkerIsOurs()) {
      IsPointing = false;  // moved elsewhere: not ours to count
    } else if (!gm->ShowMarker) {
      IsPointing = false;  // the player walked into it
      engine::Prefs::SetInt(kNextPlaceKey, ++nextPlace);
      engine::Log::Info("the newcomer found place ", nextPlace, " of ", places.size());
    }
    return;
  }
  if (gm->ShowMarker || gm->InTheCar || nextPlace < 0 || nextPlace >= static_cast<int>(places.size())) return;
  const GameHud* hud = GameHud::Current();
  if (hud && hud->SelfieShown()) return;  // not into a selfie: it shows once the camera is away
  gm->worldMarker->transform().SetPosition(places[static_cast<size_t>(nextPlace)]);
  gm->ActivateMarker(true);
  IsPointing = true;
}

void Wayfinder::OnLateFrame() {
  const GameManager* gm = GameManager::Instance.Get();
  if (!gm || !gm->ShowMarker || !gm->worldMarker || !gm->player) {
    way.clear();
    ShowDistance(false);
    return;
  }
  sinceWay_ += engine::Time::unscaledDeltaTime();
  if (sinceWay_ >= repathPeriod) FindWay();
  AimArrow();
  ShowDistance(true);
}

void Wayfinder::FindWay() {
  sinceWay_ = 0;
  way.clear();
  wayLength = 0;
  const GameManager* gm = GameManager::Instance.Get();
  if (!gm || !gm->worldMarker || !gm->player) return;
  const engine::Vec3 from = gm->PlayerTransform()->position(), to = gm->worldMarker->transform().position();
  const engine::NavMeshSystem* nav = engine::NavMeshSystem::Find(world());
  if (!nav || !nav->CalculatePath(from, to, kReachMesh, engine::kNavAllAreas, way)) {
    // A place off the mesh is reached from its approach; without one (no
    // mesh baked, a roof) the way is the straight line.
    const engine::Vec3* approach = NearestApproach(to);
    if (nav && approach) NoteApproach(*nav, from, *approach);
    if (nav && approach && !approachReached_ &&
        nav->CalculatePath(from, *approach, kReachMesh, engine::kNavAllAreas, way))
      way.push_back(to);
    else
      way = {from, to};
  }
  for (size_t i = 1; i < way.size(); ++i) wayLength += glm::distance(way[i - 1], way[i]);
}

const engine::Vec3* Wayfinder::NearestApproach(engine::Vec3 to) const {
  const engine::Vec3* best = nullptr;
  for (const engine::Vec3& a : approaches)
    if (Flat(a, to) < kApproachReach && (!best || Flat(a, to) < Flat(*best, to))) best = &a;
  return best;
}

// Once at the approach the player goes straight on up (the ramp is off the
// mesh), until back on the walkable mesh away from it.
void Wayfinder::NoteApproach(const engine::NavMeshSystem& nav, engine::Vec3 from, engine::Vec3 approach) {
  engine::Vec3 onMesh;
  if (approachReached_ && Flat(from, approach) > kApproachFoot && nav.SamplePosition(from, kOnMesh, engine::kNavAllAreas, onMesh))
    approachReached_ = false;
  if (Flat(from, approach) < kCornerPassed) approachReached_ = true;
}

engine::Vec3 Wayfinder::NextTurn(engine::Vec3 from) const {
  for (size_t i = 1; i < way.size(); ++i)
    if (Flat(way[i], from) > kCornerPassed || i + 1 == way.size()) return way[i];
  return way.empty() ? from : way.back();
}

// The arrow keeps level towards the next corner, so it reads as an arrow
// from above, from below and from the side; only the last stretch may tilt
// it up or down to the marker itself (the top of the lookout).
void Wayfinder::AimArrow() {
  GameManager* gm = GameManager::Instance.Get();
  if (!gm->worldArrow || way.size() < 2) return;
  engine::Transform& arrow = gm->worldArrow->transform();
  const engine::Vec3 at = arrow.position();
  const engine::Vec3 turn = NextTurn(gm->PlayerTransform()->position());
  const bool lastStretch = turn == way.back();
  engine::Vec3 target = lastStretch ? gm->worldMarker->transform().position() : engine::Vec3(turn.x, at.y, turn.z);
  if (Flat(target, at) < 0.01f) return;
  if (!lastStretch || Flat(target, at) > 2 * std::abs(target.y - at.y)) target.y = at.y;
  arrow.LookAt(target);
}

void Wayfinder::ShowDistance(bool shown) {
  if (!distanceTxt && !distancePath.empty())
    if (engine::SceneObject* o = world().Find(distancePath)) distanceTxt = o->GetComponent<engine::Text>();
  if (!distanceTxt) return;
  std::string text;
  if (shown) {
    const auto place = static_cast<size_t>(nextPlace);
    if (IsPointing && nextPlace >= 0 && place < placeNames.size()) text = placeNames[place] + "  ";
    text += "距离 " + std::to_string(std::lround(wayLength)) + " 米";
  }
  if (distanceTxt->text != text) distanceTxt->text = text;
}

}  // namespace game
