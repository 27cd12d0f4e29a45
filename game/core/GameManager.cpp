/*
 * Runs the town's shared state from one component, published through Instance: who the player is,
 * what is being driven, the wanted level, the marker arrow and the queue of dropped props.
 * Creation publishes the instance and looks for the player, and start looks again for whatever was
 * not live yet. Each frame a driven vehicle's pose is copied onto the player, so distance checks
 * and the player's transform keep working on the road. Music cooldown and prop cleanup run on
 * timers instead. References may be empty at any time, so the methods test them before use.
 */
#include "game/core/GameManager.h"

#include <cmath>
#include <limits>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/vehicles/HeliController.h"
#include "engine/vehicles/HoverWheel.h"
#include "game/combat/Shooter.h"
#include "game/controls/BasicCameraInput.h"
#include "game/controls/CameraControl.h"
#include "game/controls/CameraSmoothFollow.h"
#include "game/controls/MobileInputGet.h"
#include "game/core/SceneProgress.h"
#include "game/core/Tags.h"
#include "game/fx/AudioManager.h"
#include "game/player/PlayerController.h"
#include "game/population/AIManager.h"
#include "game/population/ManAI.h"
#include "game/ui/UIManager.h"

namespace game {

using engine::Vec3;

namespace {
/// A dropped prop is left simulated while the player is this near.
constexpr float kPropCleanupDistance = 40;
}  // namespace

// The strings passed to Invoke further down, AllowRunMusic and DestroyLastRigidBody, name methods
// that are also registered here. Rename a method, its entry and those strings together.
ENGINE_REGISTER(GameManager) {
  using Self = GameManager;
  type.Field("grenade", &Self::grenade)
      .Field("snowBall", &Self::snowBall)
      .Field("cash", &Self::cash)
      .Field("cullerCube", &Self::cullerCube)
      .Field("bulletMark", &Self::bulletMark)
      .Field("grenadeForce", &Self::grenadeForce)
      .Field("grenadeRadius", &Self::grenadeRadius)
      .Field("totalBulletMarks", &Self::totalBulletMarks)
      .Field("totalSnowBalls", &Self::totalSnowBalls)
      .Field("player", &Self::player)
      .Field("shooter", &Self::shooter)
      .Field("activeGrenades", &Self::activeGrenades)
      .Field("bulletDecals", &Self::bulletDecals)
      .Field("snowBalls", &Self::snowBalls)
      .Field("fences", &Self::fences)
      .Field("grabRbs", &Self::grabRbs)
      .Field("carToDrive", &Self::carToDrive)
      .Field("heliToDrive", &Self::heliToDrive)
      .Field("carCam", &Self::carCam)
      .Field("InTheCar", &Self::InTheCar)
      .Field("ShowMarker", &Self::ShowMarker)
      .Field("UnlimitedNos", &Self::UnlimitedNos)
      .Field("O_driftCar", &Self::O_driftCar)
      .Field("O_Lambo", &Self::O_Lambo)
      .Field("O_Rampy", &Self::O_Rampy)
      .Field("O_Buggati", &Self::O_Buggati)
      .Field("O_Kart", &Self::O_Kart)
      .Field("O_Quad", &Self::O_Quad)
      .Field("O_Skate", &Self::O_Skate)
      .Field("O_MuscleCar", &Self::O_MuscleCar)
      .Field("O_Delorean", &Self::O_Delorean)
      .Field("O_Sanchez", &Self::O_Sanchez)
      .Field("O_Cycle", &Self::O_Cycle)
      .Field("O_Formula", &Self::O_Formula)
      .Field("O_Chair", &Self::O_Chair)
      .Field("O_Thanos", &Self::O_Thanos)
      .Field("O_Santa", &Self::O_Santa)
      .Field("garageCars", &Self::garageCars)
      .Field("ferrisWheelCam", &Self::ferrisWheelCam)
      .Field("worldArrow", &Self::worldArrow)
      .Field("worldMarker", &Self::worldMarker)
      .Field("playerArrowOffset", &Self::playerArrowOffset)
      .Field("carArrowOffset", &Self::carArrowOffset)
      .Field("wantedLevel", &Self::wantedLevel)
      .Range(0, 5)
      .Field("heliCam", &Self::heliCam)
      .Field("cheatCodes", &Self::cheatCodes)
      .Field("hoverWheels", &Self::hoverWheels)
      .Field("firstLoad", &Self::firstLoad)
      .Field("nextBulletMark", &Self::nextBulletMark)
      .Field("nextsnowBall", &Self::nextsnowBall)
      .Field("ballToRem", &Self::ballToRem)
      .Field("CarToSpawn", &Self::CarToSpawn)
      .Field("carCamInput", &Self::carCamInput)
      .Field("scareMask", &Self::scareMask)
      .Field("CanPlayRunMusic", &Self::CanPlayRunMusic)
      .Method("ActivateMarker", &Self::ActivateMarker)
      .Method("WantedLevelUp", &Self::WantedLevelUp)
      .Method("WantedLevelDown", &Self::WantedLevelDown)
      .Method("SetWantedLevel_Max", &Self::SetWantedLevel_Max)
      .Method("DistanceFromPlayer", &Self::DistanceFromPlayer)
      .Method("ScarePeople", &Self::ScarePeople)
      .Method("AllowRunMusic", &Self::AllowRunMusic)
      .Method("DestroyLastRigidBody", &Self::DestroyLastRigidBody)
      .Method("SpawnGrenade", &Self::SpawnGrenade)
      .Method("ExplodeOldestGrenade", &Self::ExplodeOldestGrenade)
      .Method("MakeExplosion", &Self::MakeExplosion)
      .Method("GetBulletDecal", &Self::GetBulletDecal)
      .Method("GetSnowBall", &Self::GetSnowBall)
      .Method("RemoveSnowBall", &Self::RemoveSnowBall)
      .Method("BreakFence", &Self::BreakFence)
      .Method("BreakTree", &Self::BreakTree)
      .Method("EnableLastFence", &Self::EnableLastFence)
      .Method("SpawnCash", &Self::SpawnCash)
      .Method("RideFerrisWheel", &Self::RideFerrisWheel)
      .Method("GrabIt", &Self::GrabIt)
      .Method("BlurCams", &Self::BlurCams)
      .Method("Lookback", &Self::Lookback)
      .Method("EnterOrExitCar", &Self::EnterOrExitCar)
      .Method("EnterCar", &Self::EnterCar)
      .Method("ExitCar", &Self::ExitCar)
      .Method("EnableCarScripts", &Self::EnableCarScripts)
      .Method("SetHoverHeight", &Self::SetHoverHeight)
      .Method("ActivateStunts", &Self::ActivateStunts)
      .Method("EnterExitHeli", &Self::EnterExitHeli)
      .Method("EnterHeli", &Self::EnterHeli)
      .Method("ExitHeli", &Self::ExitHeli)
      .Method("OrderDrifty", &Self::OrderDrifty)
      .Method("OrderLambo", &Self::OrderLambo)
      .Method("OrderRampy", &Self::OrderRampy)
      .Method("OrderBuggati", &Self::OrderBuggati)
      .Method("OrderKart", &Self::OrderKart)
      .Method("OrderQuad", &Self::OrderQuad)
      .Method("OrderSkate", &Self::OrderSkate)
      .Method("OrderMuscleCar", &Self::OrderMuscleCar)
      .Method("OrderDelorean", &Self::OrderDelorean)
      .Method("OrderSanchez", &Self::OrderSanchez)
      .Method("OrderCycle", &Self::OrderCycle)
      .Method("OrderThanos", &Self::OrderThanos)
      .Method("OrderSanta", &Self::OrderSanta)
      .Method("SpawnOrderedCar", &Self::SpawnOrderedCar)
      .Method("SpawnFormula", &Self::SpawnFormula)
      .Method("SpawnChair", &Self::SpawnChair)
      .Method("SpawnCar", &Self::SpawnCar)
      .Method("ActivateCheat", &Self::ActivateCheat)
      .Method("LowGravity", &Self::LowGravity)
      .Method("ScalePlayer", &Self::ScalePlayer)
      .Method("SuperSpeed", &Self::SuperSpeed)
      .Method("SuperSlap", &Self::SuperSlap)
      .Method("ScaleAIPeople", &Self::ScaleAIPeople)
      .Method("NosForever", &Self::NosForever);
}

void GameManager::OnCreate() {
  // A later manager simply replaces an earlier one here; OnDestroy allows for that.
  Instance = this;
  FindPlayer();
}

void GameManager::OnStart() {
  // The player's root may come later in the scene file than the managers and
  // so not be live yet when this one is created.
  if (!player || !shooter) FindPlayer();
  if (SceneProgress* progress = SceneProgress::Current()) progress->InitScene();
}

void GameManager::OnDestroy() {
  // Clears the pointer only when it still names this manager. If another one has taken over
  // meanwhile, destroying the older one must not wipe out the newer.
  if (Instance == this) Instance = nullptr;
}

// Fills only the references that are still empty, so values set by content or found by an earlier
// call survive and a second call does no harm. The two searches are independent: the player comes
// from its tag, the shooter from the main camera, and either may fail alone.
void GameManager::FindPlayer() {
  if (!player)
    if (engine::SceneObject* p = world().FindWithTag(tags::kPlayer)) player = p->GetComponent<PlayerController>();
  if (!shooter)
    if (engine::Camera* cam = engine::Camera::main()) shooter = cam->GetComponent<Shooter>();
}

void GameManager::OnFrame() {
  if (InTheCar) FollowDrivenVehicle();
  if (ShowMarker) PositionArrow();
}

// While InTheCar is set, the player is carried along at the vehicle's position and rotation.
// DistanceFromPlayer therefore measures from the vehicle, and so does everything built on it, such
// as the prop cleanup.
void GameManager::FollowDrivenVehicle() {
  // The car wins when both references are set; the helicopter is used only while carToDrive is
  // empty. With neither set the result is null and the player stays where it is.
  engine::Component* vehicle = carToDrive ? static_cast<engine::Component*>(carToDrive.Get()) : heliToDrive.Get();
  if (!vehicle || !player) return;
  engine::Transform& from = vehicle->transform();
  player->transform().SetPositionAndRotation(from.position(), from.rotation());
}

// Placing and aiming are separate steps: without a main camera the arrow keeps its old place but
// still turns toward the marker.
void GameManager::PositionArrow() {
  if (!worldArrow) return;
  engine::Transform& arrow = worldArrow->transform();
  if (engine::Camera* cam = engine::Camera::main()) {
    engine::Transform& view = cam->transform();
    // The height formula below expects a signed pitch. Level view (0) gives 70 / 140 * 5 - 0.75 =
    // 1.75 above the player, -70 gives 4.25, and 70 gives the lowest value, -0.75. Looking up by
    // 10 must arrive as -10, which gives about 2.11; as 350 it would give 9.25.
    float pitch = engine::math::WrapAngle(view.localEulerAngles().x);
    if (InTheCar) {
      // Only y and z of the offset count: y lifts along the world's up, z pushes along the view.
      // On foot only the z of playerArrowOffset is used, since the height comes from the pitch.
      arrow.SetPosition(view.position() + Vec3(0, carArrowOffset.y, 0) + view.forward() * carArrowOffset.z);
    } else if (player) {
      // Higher when looking up, lower when looking down, so it stays in view.
      float h = std::abs(pitch - 70) / 140 * 5 - 0.75f;
      engine::Transform& body = player->transform();
      arrow.SetPosition(body.position() + Vec3(0, h, 0) + body.forward() * playerArrowOffset.z);
    }
  }
  // Aiming comes after the move, because the direction depends on where the arrow now stands.
  if (worldMarker) arrow.LookAt(worldMarker->transform().position());
}

void GameManager::ActivateMarker(bool active) {
  if (worldArrow) worldArrow->SetActive(active);
  if (worldMarker) worldMarker->SetActive(active);
  // OnFrame positions the arrow only while this flag is set, so it must change together with the
  // visibility above.
  ShowMarker = active;
  if (AudioManager* audio = AudioManager::Instance) audio->PlayGlobalAudio(active ? audio->blip : audio->Dun);
}

void GameManager::WantedLevelUp() {
  // At level 5 the call ends here, with no further officers. From 4 it still rises to 5 and asks
  // for two.
  if (wantedLevel > 4) return;
  ++wantedLevel;
  if (UIManager::Instance) UIManager::Instance->UpdateWantedText(wantedLevel);
  if (AIManager::Instance) AIManager::Instance->SpawnPoPos(2);
}

void GameManager::WantedLevelDown() {
  if (wantedLevel <= 0) return;  // nobody is wanted less than not at all
  --wantedLevel;
  if (UIManager::Instance) UIManager::Instance->UpdateWantedText(wantedLevel);
}

void GameManager::SetWantedLevel_Max() {
  // A repeated call at level 5 does nothing, so it does not replace officers lost since.
  if (wantedLevel > 4) return;
  wantedLevel = 5;
  if (UIManager::Instance) UIManager::Instance->UpdateWantedText(wantedLevel);
  // Only the shortfall is requested: with 4 officers alive it asks for 6, with 10 alive for 0.
  if (AIManager::Instance) AIManager::Instance->SpawnPoPos(10 - AIManager::Instance->AlivePolice);
}

float GameManager::DistanceFromPlayer(Vec3 pos) const {
  // Infinity fails every "is it near" test, so DestroyLastRigidBody frees its prop at once when
  // there is no player instead of retrying.
  if (!player) return std::numeric_limits<float>::infinity();  // nobody is near a player who is not there
  return engine::math::Distance(player->transform().position(), pos);
}

engine::Transform* GameManager::PlayerTransform() const { return player ? &player->transform() : nullptr; }

bool GameManager::PlayerHoldsBody() const { return player && player->grabbedRB; }

engine::SceneObject* GameManager::CarToDriveObject() const { return carToDrive ? &carToDrive->object() : nullptr; }

engine::RigidBody* GameManager::CarToDriveBody() const {
  // The search goes up the hierarchy, so the body may sit on a parent of the object that carries
  // the input component.
  return carToDrive ? carToDrive->GetComponentInParent<engine::RigidBody>() : nullptr;
}

void GameManager::ScarePeople(Vec3 pos, bool runMusic) {
  int newlyRunning = 0;
  // The default mask of -1 converts to an unsigned value with all bits set, which selects every
  // layer.
  for (engine::Collider* c : engine::Physics::OverlapSphere(pos, 10, static_cast<unsigned>(scareMask))) {
    if (!c->CompareTag(tags::kPPL)) continue;
    ManAI* person = c->GetComponent<ManAI>();
    if (!person) continue;
    // Everyone found is scared whatever runMusic says; the flag only decides whether they are
    // counted. The returned state keeps people who were already fleeing out of the count.
    bool wasRunning = person->GetScared();
    if (runMusic && !wasRunning) ++newlyRunning;
  }
  // With runMusic false the count stays 0, so the method always leaves here and the cooldown is
  // not touched.
  if (newlyRunning < 1 || !CanPlayRunMusic) return;
  if (AudioManager* audio = AudioManager::Instance) audio->PlayGlobalAudio(audio->runMusic);
  CanPlayRunMusic = false;
  // The flag stays down for 5 seconds, so a series of scares starts the music once rather than
  // restarting it each time.
  Invoke("AllowRunMusic", 5);
}

void GameManager::AllowRunMusic() { CanPlayRunMusic = true; }

void GameManager::DestroyLastRigidBody() {
  // A prop destroyed meanwhile (a district unloaded with it) has nothing left to free.
  while (!grabRbs.empty() && !grabRbs.front()) grabRbs.erase(grabRbs.begin());
  if (grabRbs.empty()) return;
  engine::RigidBody* oldest = grabRbs.front().Get();
  // A distance of exactly 40 still counts as near. The prop then stays at the front of the queue,
  // so those behind it wait even if they are farther away.
  if (DistanceFromPlayer(oldest->transform().position()) <= kPropCleanupDistance) {
    Invoke("DestroyLastRigidBody", 3);
    return;
  }
  // Each call frees at most one prop, and nothing is scheduled for the next one here; only the
  // "too near" case calls itself again.
  grabRbs.erase(grabRbs.begin());
  world().Destroy(oldest);
}

void GameManager::RideFerrisWheel(bool ride) {
  // The player and the on-foot controls take the opposite state of the wheel's camera. The player
  // is switched first, so on the way back it is active again before ResetFov runs, which happens
  // in both directions.
  if (player) player->object().SetActive(!ride);
  if (UIManager::Instance && UIManager::Instance->FPSControls) UIManager::Instance->FPSControls->SetActive(!ride);
  if (ferrisWheelCam) ferrisWheelCam->SetActive(ride);
  if (player) player->ResetFov();
}

void GameManager::GrabIt(bool grab) {
  if (!player) return;
  if (grab)
    player->Grab();
  else
    player->Drop();
}

void GameManager::BlurCams(bool blur) {
  if (InTheCar) {
    engine::Camera* cam = engine::Camera::main();
    // In a vehicle the blur is an animator flag on the main camera, and a camera without an
    // Animator is left alone. On foot the player handles it instead.
    if (auto* anim = cam ? cam->GetComponent<engine::Animator>() : nullptr) anim->SetBool("ShowFx", blur);
  } else if (player) {
    player->BlurCam(blur);
  }
}

void GameManager::Lookback(bool back) {
  if (carCamInput) carCamInput->SetLookRotation(back);
}

}  // namespace game
