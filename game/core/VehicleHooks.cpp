/*
 * Ties a vehicle to the game around it. Horns run as a chain of timed calls, begun on enabling, in
 * which each Honk books the next; horns and crash sounds share the controller's crash source.
 * Start-up hands out the culler, the skid smoke and the score callback, the physics step carries
 * the boost cheat to the engine, and trigger entries are sorted by tag into fence, finish and
 * tree. Managers are looked up at each use and may be absent.
 */
#include "game/core/VehicleHooks.h"

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/vehicles/FollowAI.h"
#include "engine/vehicles/StuntDetector.h"
#include "engine/vehicles/TyreMarks.h"
#include "engine/vehicles/VehicleController.h"
#include "engine/vehicles/VehicleEngine.h"
#include "game/core/CrowdRange.h"
#include "game/core/GameHud.h"
#include "game/core/GameManager.h"
#include "game/core/Tags.h"
#include "game/fx/AudioManager.h"
#include "game/fx/FxManager.h"
#include "game/population/CarCuller.h"

namespace game {

ENGINE_REGISTER(VehicleHooks) {
  using Self = VehicleHooks;
  type.Field("Cull", &Self::Cull)
      .Field("id", &Self::id)
      .Field("hornKey", &Self::hornKey)
      .Method("Honk", &Self::Honk)
      .Method("MakeCuller", &Self::MakeCuller);
}

engine::VehicleController* VehicleHooks::Root() {
  // The lookup is repeated until a controller is found, and again should the one kept be
  // destroyed.
  if (!root_) root_ = GetComponent<engine::VehicleController>();
  return root_.Get();
}

engine::AudioSource* VehicleHooks::CrashSource() {
  engine::VehicleController* root = Root();
  return root ? root->crashSource.Get() : nullptr;
}

bool VehicleHooks::IsDriven() const {
  GameManager* gm = GameManager::Instance.Get();
  return gm && gm->InTheCar && gm->CarToDriveObject() == &object();
}

void VehicleHooks::PlayRandom(const std::vector<std::shared_ptr<engine::AudioClip>>& clips) {
  engine::AudioSource* source = CrashSource();
  if (source && !clips.empty()) source->PlayOneShot(engine::Random::Element(clips));
}

// --- Horn ---

void VehicleHooks::OnEnable() { Invoke("Honk", static_cast<float>(engine::Random::Int(10, 19))); }

// Honk books its own successor, so the chain has to be cut here; OnEnable begins a new one.
void VehicleHooks::OnDisable() { CancelInvoke("Honk"); }

void VehicleHooks::Honk() {
  // Returning before the Invoke below ends the chain for good, whereas a missing AudioManager only
  // makes this turn silent.
  if (!CrashSource()) return;  // a vehicle without a crash source never honks
  if (AudioManager::Instance) PlayRandom(AudioManager::Instance->horns);
  Invoke("Honk", static_cast<float>(engine::Random::Int(5, 19)));
}

void VehicleHooks::OnFrame() {
  // Only the car driven listens, so a parked car costs a comparison.
  if (IsDriven() && !hornKey.empty() && engine::Input::GetKeyDown(hornKey) && AudioManager::Instance)
    PlayRandom(AudioManager::Instance->horns);
}

// --- Start: traffic's extra horn, the culler, tyre smoke, stunt scores ---

void VehicleHooks::OnStart() {
  // A second chain beside the one OnEnable began, so a car with FollowAI honks about twice as
  // often.
  if (GetComponent<engine::FollowAI>()) Invoke("Honk", static_cast<float>(engine::Random::Int(10, 19)));
  if (Cull) MakeCuller();
  if (FxManager::Instance)
    for (auto* marks : object().GetComponentsInChildren<engine::TyreMarks>(true))
      if (!marks->skidPs) marks->skidPs = FxManager::Instance->skidPs;
  ReportScores();
}

void VehicleHooks::MakeCuller() {
  GameManager* gm = GameManager::Instance.Get();
  engine::SceneObject* cube = gm && gm->cullerCube ? gm->cullerCube->Instantiate(transform().position(), transform().rotation()) : nullptr;
  if (!cube) return;
  cube->name = object().name + "'s Cube";
  CarCuller* culler = cube->GetComponent<CarCuller>();
  if (!culler) return;
  // The cube is a separate object, so the culler needs this link back to its vehicle.
  culler->car = &object();
  culler->IsCart = id == kCartId;
}

std::string VehicleHooks::ScoreText(float total) {
  std::string digits = std::to_string(std::llround(std::fabs(total)));
  std::string grouped;
  for (size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in wherever a multiple of three digits is still to come: 1234567 gets one
    // before the 2 (six left) and the 5 (three left), giving 1,234,567.
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
    grouped += digits[i];
  }
  // The sign follows the rounded number: -0.4 rounds to 0 and shows no minus, while -0.5 rounds
  // away from zero and shows -1.
  return std::string("分数: ") + (total <= -0.5f ? "-" : "") + grouped;
}

void VehicleHooks::ReportScores() {
  auto* stunts = GetComponent<engine::StuntDetector>();
  if (!stunts) return;
  // The callback captures nothing and asks for the HUD at each score, so it holds no pointer that
  // could outlive the vehicle or the HUD.
  stunts->onScore = [](float total) {
    if (GameHud* hud = GameHud::Current()) hud->UpdateScore(ScoreText(total), total);
  };
}

// --- The boost-forever cheat ---

void VehicleHooks::OnPhysicsStep() {
  engine::VehicleController* root = Root();
  engine::VehicleEngine* engine = root ? root->Engine() : nullptr;
  // Written at each physics step, so switching the cheat on or off reaches the engine by the next
  // one.
  if (engine) engine->unlimitedBoost = GameManager::Instance && GameManager::Instance->UnlimitedNos;
}

// --- Driving into things ---

void VehicleHooks::OnTriggerEnter(engine::Collider& other) {
  GameManager* gm = GameManager::Instance.Get();
  if (!gm) return;
  const std::string& tag = other.object().tag;
  engine::Transform* parent = other.transform().parent();
  if (tag == tags::kFence) {
    if (AudioManager::Instance) PlayRandom(AudioManager::Instance->collisionHits);
    gm->BreakFence(&other.object());
  } else if (tag == tags::kFinish) {
    // Other vehicles crossing the goal, such as traffic, leave the marker standing.
    if (gm->CarToDriveObject() == &object()) gm->ActivateMarker(false);
  } else if (parent && parent->object().tag == tags::kTree && Root() && Root()->Speed() > kTreeBreakSpeed) {
    // The speed must be above the limit: at exactly 25 the tree stands and no crash is heard.
    if (AudioManager::Instance) PlayRandom(AudioManager::Instance->collisionHits);
    gm->BreakTree(&parent->object());
  }
}

void VehicleHooks::OnTriggerExit(engine::Collider& other) {
  if (other.object().tag != tags::kInter) return;
  if (CrowdRange* crowd = CrowdRange::Current()) crowd->ResetDist();
  engine::Log::Info("exit car");
}

}  // namespace game
