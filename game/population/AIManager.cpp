/*
 * Fills the town with walkers and police, and switches people and cars on and off by their
 * distance from the player. OnStart makes the whole stock of walkers at random targets and starts
 * the timers. From then on culling switches off whoever is too far away, and SpawnPeopleClose
 * brings switched-off walkers back near the player. Both read aiPeopleDist, so the ring where
 * walkers return follows the culling limit when MinimizeDist or ResetDist changes it. Police are
 * made on request, and their losses lower the wanted level.
 */
#include "game/population/AIManager.h"

#include <algorithm>

#include "engine/anim/AnimationSystem.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "game/core/GameManager.h"
#include "game/core/Tags.h"
#include "game/economy/ProgressManager.h"
#include "game/player/PlayerController.h"
#include "game/population/ManAI.h"

namespace game {
namespace {

using engine::Vec3;

constexpr float kRingInside = 0.75f;  // of aiPeopleDist: where walkers are brought in
constexpr int kLowQuality = 1;
constexpr float kPersonHeadHeight = 1.6f;

// Without a game manager every distance counts as 0, so Cull leaves everyone switched on.
float FromPlayer(const engine::SceneObject& o) {
  GameManager* gm = GameManager::Instance;
  return gm ? gm->DistanceFromPlayer(o.transform().position()) : 0;
}

// Switches each person of `people` off beyond `limit` of the player, on within.
void Cull(const AIManager::Objects& people, float limit) {
  // Someone exactly at the limit stays on. Entries whose object is gone are skipped but remain in
  // the list.
  for (const auto& person : people) {
    if (!person) continue;
    if (FromPlayer(*person) > limit)
      person->SetActive(false);
    else if (!person->activeSelf())
      person->SetActive(true);
  }
}

// Walls, hedges and cars between the eye and the spot hide it; people do not.
bool HiddenFrom(Vec3 eye, Vec3 spot) {
  // The ray ends at the spot, so things behind it do not count. All hits are examined because the
  // first may be a person with a wall behind.
  Vec3 ray = spot - eye;
  for (const engine::RaycastHit& hit : engine::Physics::RayCastAll(eye, engine::math::Normalized(ray), glm::length(ray),
                                                                    engine::kDefaultRaycastLayers,
                                                                    engine::QueryTriggers::Ignore)) {
    const engine::SceneObject& thing = hit.collider->object();
    if (!thing.CompareTag(tags::kPPL) && !thing.CompareTag(tags::kNPC) && !thing.CompareTag(tags::kPlayer)) return true;
  }
  return false;
}

}  // namespace

ENGINE_REGISTER(AIManager) {
  using Self = AIManager;
  type.Field("man", &Self::man)
      .Field("popo", &Self::popo)
      .Field("manCount", &Self::manCount)
      .Field("nearManCount", &Self::nearManCount)
      .Field("AlivePolice", &Self::AlivePolice)
      .Field("ActivePeopleCount", &Self::ActivePeopleCount)
      .Field("manTargets", &Self::manTargets)
      .Field("carTargets", &Self::carTargets)
      .Field("alivePeople", &Self::alivePeople)
      .Field("idlePeople", &Self::idlePeople)
      .Field("shopPeople", &Self::shopPeople)
      .Field("aiCars", &Self::aiCars)
      .Field("drivablesDist", &Self::drivablesDist)
      .Field("aiCarDist", &Self::aiCarDist)
      .Field("aiPeopleDist", &Self::aiPeopleDist)
      .Field("idleDist", &Self::idleDist)
      .Field("shopDist", &Self::shopDist)
      .Field("ini_drivablesDist", &Self::ini_drivablesDist)
      .Field("ini_aiCarDist", &Self::ini_aiCarDist)
      .Field("ini_aiPeopleDist", &Self::ini_aiPeopleDist)
      .Field("policeSpawnMin", &Self::policeSpawnMin)
      .Field("policeSpawnMax", &Self::policeSpawnMax)
      .Method("GetRandomTarget", &Self::GetRandomTarget)
      .Method("GetNextCarTarget", &Self::GetNextCarTarget)
      .Method("SpawnAIManRandomPos", &Self::SpawnAIManRandomPos)
      .Method("SpawnAIMan", &Self::SpawnAIMan)
      .Method("SpawnPoPos", &Self::SpawnPoPos)
      .Method("SubtractPolice", &Self::SubtractPolice)
      .Method("MinimizeDist", &Self::MinimizeDist)
      .Method("ResetDist", &Self::ResetDist)
      .Method("ScalePeople", &Self::ScalePeople)
      .Method("OptimizePeople", &Self::OptimizePeople)
      .Method("OptimizeCars", &Self::OptimizeCars)
      .Method("SpawnPeopleClose", &Self::SpawnPeopleClose)
      .Method("PeopleZero", &Self::PeopleZero)
      .Method("SpawnAIManClosestPos", &Self::SpawnAIManClosestPos)
      .Method("GetClosestAiPointTarget", &Self::GetClosestAiPointTarget)
      .Method("MakePeople", &Self::MakePeople);
}

void AIManager::OnCreate() {
  Instance = this;
  Provide(*this);
}

void AIManager::OnDestroy() {
  // Another manager may have taken the place already, and then its reference must stay.
  if (Instance == this) Instance = nullptr;
  Withdraw();
}

void AIManager::OnStart() {
  ini_aiPeopleDist = aiPeopleDist;
  ini_drivablesDist = drivablesDist;
  ini_aiCarDist = aiCarDist;
  MakePeople();
  // People are culled ten times a second and cars four times, while at most one walker is brought
  // back every 2 seconds.
  InvokeRepeating("OptimizePeople", 0.1f, 0.1f);
  InvokeRepeating("OptimizeCars", 1, 0.25f);
  InvokeRepeating("SpawnPeopleClose", 2, 2);
  // Falls after the first culling passes and before SpawnPeopleClose first reads the count at 2
  // seconds.
  Invoke("PeopleZero", 0.5f);
  // After the distances were recorded, so that leaving a building restores these.
  if (ProgressManager::Instance && ProgressManager::Instance->qualityLevel == kLowQuality) {
    aiCarDist = 120;
    aiPeopleDist = 50;
  }
}

void AIManager::MakePeople() {
  if (manTargets.empty()) engine::Log::Info("AIManager: no walk targets, so nobody walks the town");
  for (int i = 0; i < manCount + nearManCount; ++i) SpawnAIManRandomPos();
}

engine::Ref<engine::SceneObject> AIManager::GetRandomTarget() {
  if (manTargets.empty()) return nullptr;
  return engine::Random::Element(manTargets);
}

engine::Ref<engine::SceneObject> AIManager::GetNextCarTarget(int currentTar) {
  if (currentTar < 0 || currentTar >= static_cast<int>(carTargets.size())) return nullptr;
  return carTargets[static_cast<size_t>(currentTar)];
}

void AIManager::SpawnAIManRandomPos() {
  if (engine::SceneObject* target = GetRandomTarget()) SpawnAIMan(target->transform().position());
}

void AIManager::SpawnAIMan(Vec3 pos) {
  engine::SceneObject* person = man ? man->Instantiate(pos, engine::math::Identity()) : nullptr;
  if (!person) return;
  MatchSize(*person);
  alivePeople.emplace_back(person);
}

// Newcomers copy the first walker's scale, so they fit in after ScalePeople has changed the crowd.
// With an empty list or a vanished first walker they keep their own size.
void AIManager::MatchSize(engine::SceneObject& copy) const {
  if (!alivePeople.empty() && alivePeople.front())
    copy.transform().SetLocalScale(alivePeople.front()->transform().localScale());
}

void AIManager::SpawnPoPos(int count) {
  for (int i = 0; i < count; ++i) {
    engine::SceneObject* officer = popo ? popo->Instantiate(PoliceSpawnPoint(), engine::math::Identity()) : nullptr;
    if (!officer) return;
    MatchSize(*officer);
    // Officers are counted here but not added to alivePeople, so distance culling and ScalePeople
    // pass them by.
    ++AlivePolice;
    if (GameManager::Instance && GameManager::Instance->wantedLevel > 2)
      if (ManAI* cop = officer->GetComponent<ManAI>()) cop->IsShooter = true;
  }
}

Vec3 AIManager::PoliceSpawnPoint() {
  // Best first: out of sight within the ring, out of sight beyond it, in the
  // ring though seen; a random walk target when none of those exists.
  std::vector<engine::SceneObject*> choices[3];
  for (const auto& target : manTargets) {
    // Example with a minimum of 20 and a maximum of 40: an unseen target at 30 goes to the first
    // list, an unseen one at 60 to the second and a seen one at 30 to the third. A seen one at 60
    // and anything nearer than 20 are left out.
    if (!target) continue;
    float d = FromPlayer(*target);
    // Checked before the sight test, which may need a ray cast.
    if (d < policeSpawnMin) continue;
    bool seen = InPlayersSight(*target);
    if (d <= policeSpawnMax)
      choices[seen ? 2 : 0].push_back(target.Get());
    else if (!seen)
      choices[1].push_back(target.Get());
  }
  engine::SceneObject* at = nullptr;
  for (const auto& choice : choices)
    if (!at && !choice.empty()) at = engine::Random::Element(choice);
  // With no walk targets at all, the manager's own position is the last resort.
  if (!at) at = GetRandomTarget().Get();
  return at ? at->transform().position() : transform().position();
}

bool AIManager::InPlayersSight(const engine::SceneObject& target) const {
  const engine::Camera* view = engine::Camera::main();
  if (!view) return false;
  // The head is tested and not the ground point, since a low wall can hide the feet of a person
  // whose head still shows.
  Vec3 head = target.transform().position() + Vec3(0, kPersonHeadHeight, 0);
  Vec3 onScreen = view->WorldToViewportPoint(head);
  // Viewport coordinates run from 0 to 1 across the picture, and a positive z lies in front of the
  // camera. The ray is cast only for points that pass this.
  bool inFrame = onScreen.z > 0 && onScreen.x >= 0 && onScreen.x <= 1 && onScreen.y >= 0 && onScreen.y <= 1;
  return inFrame && !HiddenFrom(view->transform().position(), head);
}

void AIManager::SubtractPolice() {
  --AlivePolice;
  // Every second loss lowers the level: going from 4 officers to 3 changes nothing, and going from
  // 3 to 2 takes one level off.
  if (AlivePolice % 2 == 0 && GameManager::Instance) GameManager::Instance->WantedLevelDown();
}

void AIManager::MinimizeDist() {
  // This also draws in the ring for returning walkers, to between 7.5 and 10. The distances for
  // idle and shop people stay as they are.
  aiPeopleDist = 10;
  drivablesDist = 30;
  aiCarDist = 5;
}

void AIManager::ResetDist() {
  aiPeopleDist = ini_aiPeopleDist;
  drivablesDist = ini_drivablesDist;
  aiCarDist = ini_aiCarDist;
}

void AIManager::ScalePeople(float scale) {
  // Larger people speak lower and smaller ones higher, in fixed steps: scale 2 and scale 5 both
  // give 0.7, and scale 0.5 gives 1.5.
  float pitch = scale == 1 ? 1.0f : scale > 1 ? 0.7f : 1.5f;
  for (const Objects* list : {&alivePeople, &idlePeople}) {
    for (const auto& person : *list) {
      if (!person) continue;
      person->transform().SetLocalScale(Vec3(scale));
      if (auto* voice = person->GetComponent<engine::AudioSource>()) voice->pitch = pitch;
    }
  }
}

void AIManager::OptimizePeople() {
  FocusSteering();
  Cull(alivePeople, static_cast<float>(aiPeopleDist));
  Cull(idlePeople, static_cast<float>(idleDist));
  Cull(shopPeople, static_cast<float>(shopDist));
}

// People steer and are animated in full detail only where the player may see them.
void AIManager::FocusSteering() {
  GameManager* gm = GameManager::Instance;
  const PlayerController* player = gm ? gm->player.Get() : nullptr;
  std::optional<Vec3> focus = player ? std::optional(player->transform().position()) : std::nullopt;
  // The focus is passed on even when it is empty, so a player who is gone does not leave an old
  // position behind.
  if (auto* nav = engine::NavMeshSystem::Find(world())) nav->SetDetailFocus(focus);
  if (auto* animation = world().FindSystem<engine::AnimationSystem>()) animation->SetDetailFocus(focus);
}

void AIManager::OptimizeCars() { Cull(aiCars, static_cast<float>(aiCarDist)); }

void AIManager::PeopleZero() { ActivePeopleCount = 0; }

void AIManager::SpawnPeopleClose() {
  if (ActivePeopleCount < nearManCount) SpawnAIManClosestPos();
}

void AIManager::SpawnAIManClosestPos() {
  engine::SceneObject* target = GetClosestAiPointTarget();
  if (!target) return;
  int count = static_cast<int>(alivePeople.size());
  // The loop below starts nearManCount + 1 entries before the end, so a shorter list would give a
  // negative index.
  if (count < nearManCount + 1) return;
  // Only the tail of the list is used: with 30 walkers and a nearManCount of 10, the indices run
  // from 19 to 29.
  for (int i = count - nearManCount - 1; i < count; ++i) {
    engine::SceneObject* person = alivePeople[static_cast<size_t>(i)];
    // Walkers who are switched on are left alone, so nobody already about jumps to another place.
    if (!person || person->activeSelf()) continue;
    // Moved first and switched on afterwards, so the walker does not appear at its old place. One
    // is enough for each call.
    person->transform().SetPosition(target->transform().position());
    person->SetActive(true);
    return;
  }
}

engine::Ref<engine::SceneObject> AIManager::GetClosestAiPointTarget() {
  float outer = static_cast<float>(aiPeopleDist), inner = kRingInside * outer;
  for (const auto& target : manTargets) {
    if (!target) continue;
    float d = FromPlayer(*target);
    // With aiPeopleDist at 50 this accepts distances between 37.5 and 50: not right beside the
    // player, yet inside the limit, so the next culling pass keeps the walker. The first match in
    // list order is returned, not the nearest.
    if (d > inner && d < outer) return target;
  }
  return nullptr;
}

bool AIManager::LetGoIfAgentless(engine::SceneObject& person) {
  auto* agent = person.GetComponent<engine::NavAgent>();
  auto* nav = engine::NavMeshSystem::Find(world());
  // While no navigation tiles are loaded, being off the mesh says nothing about the walker, so it
  // is kept.
  if (!agent || !agent->isActiveAndEnabled() || agent->isOnNavMesh() || !nav || nav->tileCount() == 0) return false;
  // Only members of alivePeople are removed here; for anyone else, such as an officer, the answer
  // is false.
  bool ours = std::any_of(alivePeople.begin(), alivePeople.end(), [&](const auto& p) { return p.Get() == &person; });
  if (!ours) return false;
  Vec3 at = person.transform().position();
  engine::Log::Warning("AIManager: a walker at (", at.x, ", ", at.y, ", ", at.z,
                       ") has no place in the crowd and is not kept");
  // Taken off the list before being destroyed, so no dead entry stays behind. After a true result
  // the caller must not use the person any more.
  Forget(person, alivePeople);
  world().Destroy(&person);
  return true;
}

void AIManager::Forget(const engine::SceneObject& person, Objects& list) {
  // Compares identity and keeps the others in order, which matters because SpawnAIManClosestPos
  // picks from the end of the list.
  list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& entry) { return entry.Get() == &person; }),
             list.end());
}

}  // namespace game
