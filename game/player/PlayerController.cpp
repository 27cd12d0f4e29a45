/*
 * Runs the player character from the engine's callbacks: frames feed the animators, physics steps
 * time the falls, and triggers lead to doors, saves and scares. Falls and hits both end in
 * TakeDamage, which calls Die when health runs out, and Die swaps the character for its ragdoll. A
 * grab goes from Grab through Hold, which joins the body to grabBody, to Drop, which removes the
 * joint and hands the body to the game manager's clean-up queue; holding_ marks the time between.
 * The door handlers share the manager's vehicle references and the HUD's record of the last door
 * entered.
 */
#include "game/player/PlayerController.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/CapsuleMover.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SpringJoint.h"
#include "engine/render/Camera.h"
#include "engine/vehicles/HeliController.h"
#include "game/combat/Shooter.h"
#include "game/controls/MobileInputGet.h"
#include "game/core/ComponentByName.h"
#include "game/core/CrowdRange.h"
#include "game/core/GameManager.h"
#include "game/core/PlayerHud.h"
#include "game/core/Tags.h"
#include "game/core/TimeKeeper.h"
#include "game/economy/Inventory.h"
#include "game/economy/ProgressManager.h"
#include "game/fx/AudioManager.h"
#include "game/fx/FxManager.h"
#include "game/player/FirstPersonController.h"
#include "game/player/Grabber.h"
#include "game/player/Look.h"
#include "game/player/PlayerCommands.h"

namespace game {

using engine::Value;

// The timed calls below ask for Heal and BeBrave by the names bound here, so a method that is
// renamed needs both places changed.
ENGINE_REGISTER(PlayerController) {
  using Self = PlayerController;
  type.Field("IsAlive", &Self::IsAlive)
      .Field("IsAiming", &Self::IsAiming)
      .Field("health", &Self::health)
      .Range(0, 100)
      .Field("anim", &Self::anim)
      .Field("look", &Self::look)
      .Field("PlayerRagdoll", &Self::PlayerRagdoll)
      .Field("ragdollCam", &Self::ragdollCam)
      .Field("PlayerRoot", &Self::PlayerRoot)
      .Field("grabBody", &Self::grabBody)
      .Field("selfieVorn", &Self::selfieVorn)
      .Field("armRig", &Self::armRig)
      .Field("fpsCam", &Self::fpsCam)
      .Field("selfieCam", &Self::selfieCam)
      .Field("controller", &Self::controller)
      .Field("charCtrl", &Self::charCtrl)
      .Field("airTime", &Self::airTime)
      .Field("gb", &Self::gb)
      .Field("tpsAnim", &Self::tpsAnim)
      .Field("force", &Self::force)
      .Field("scared", &Self::scared)
      .Field("grabbedRB", &Self::grabbedRB)
      .Field("grabbedSpring", &Self::grabbedSpring)
      .Field("grabbedfixedJoint", &Self::grabbedfixedJoint)
      .Field("lastHitFrom", &Self::lastHitFrom)
      .Field("hitCount", &Self::hitCount)
      .Method("TakeDamage", &Self::TakeDamage)
      .Method("TakeHit", &Self::TakeHit)
      .Method("TakeFallDamage", &Self::TakeFallDamage)
      .Method("Heal", &Self::Heal)
      .Method("Die", &Self::Die)
      .Method("SpawnRagdoll", &Self::SpawnRagdoll)
      .Method("BeBrave", &Self::BeBrave)
      .Method("Aim", &Self::Aim)
      .Method("BlurCam", &Self::BlurCam)
      .Method("ResetFov", &Self::ResetFov)
      .Method("EnableSelfieMode", &Self::EnableSelfieMode)
      .Method("CanBeAttacked", &Self::CanBeAttacked)
      .Method("Grab", &Self::Grab)
      .Method("Drop", &Self::Drop);
}

namespace {

// TakeFallDamage compares with this exactly, so gravity set to any other value, even a slightly
// different one, turns fall damage off.
constexpr float kNormalGravityY = -9.81f;
constexpr float kDyingTimeScale = 0.33f;  // the death plays out slowly until the town restarts

void UpdateHealthBar(int h, int dmg) {
  if (PlayerHud* hud = PlayerHud::Current()) hud->UpdateHealthBar(h, dmg);
}

void ShowDriveButton(bool show) {
  if (PlayerHud* hud = PlayerHud::Current()) hud->ShowDriveButton(show);
}

}  // namespace

void PlayerController::OnCreate() {
  Provide(*this);
  anim = GetComponent<engine::Animator>();
  look = GetComponentInChildren<Look>(true);
  // The view camera and the grabber sit on the same object as Look, so both depend on it being
  // found first.
  if (look) {
    fpsCam = look->GetComponent<engine::Camera>();
    gb = look->GetComponent<Grabber>();
  }
  controller = GetComponent<FirstPersonController>();
  charCtrl = GetComponent<engine::CapsuleMover>();
  RegisterPlayerCommands();
}

// The first healing comes after 10 seconds and the next ones every 8, so 30 lost points take ten
// rounds to return.
void PlayerController::OnStart() { InvokeRepeating("Heal", 10, 8); }

void PlayerController::OnDestroy() { Withdraw(); }

void PlayerController::OnFrame() {
  // The reference empties by itself when its body is destroyed, but holding_ stays set. Without
  // this call the grabber would go on believing that it holds something.
  if (holding_ && !grabbedRB) Drop();  // the body held was destroyed
  float h = engine::Input::GetAxis("Horizontal"), v = engine::Input::GetAxis("Vertical");
  if (anim) anim->SetFloat("walkSpeed", std::fabs(h + v), 0.2f, 0.2f);
  if (tpsAnim && tpsAnim->object().activeInHierarchy()) {
    tpsAnim->SetFloat("strafe", h, 0.01f, engine::Time::deltaTime());
    tpsAnim->SetFloat("fwd", v, 0.01f, engine::Time::deltaTime());
  }
}

void PlayerController::OnPhysicsStep() {
  if (!charCtrl) return;
  if (charCtrl->isGrounded) {
    // A landing costs 8 points per second in the air with the fraction cut off, and nothing up to
    // one full second: 1.5 seconds cost 12, 0.9 seconds cost nothing.
    if (airTime > 1.0f) TakeFallDamage(static_cast<int>(std::trunc(airTime * 8)));
    // Cleared on every grounded step, so one landing is charged once.
    airTime = 0;
  } else {
    airTime += engine::Time::deltaTime() * engine::Time::timeScale();
  }
}

void PlayerController::TakeFallDamage(int dmg) {
  // The low-gravity cheat makes every landing soft.
  if (engine::Physics::gravity().y == kNormalGravityY) TakeDamage(dmg);
}

void PlayerController::TakeDamage(int damage_) {
  // Blows that arrive after the death stop here, so they cannot start the death sequence a second
  // time.
  if (!IsAlive) return;
  // A negative amount would add health, even past 100, so it is refused. Zero is let through.
  if (damage_ < 0) {
    engine::Log::Warning("PlayerController.TakeDamage: ", damage_, " is no damage; ignored");
    return;
  }
  // Saturated, so no blow, however hard, wraps the health round to full.
  health = static_cast<int>(std::max<long long>(0LL + health - damage_, std::numeric_limits<int>::min()));
  UpdateHealthBar(health, damage_);
  if (health <= 0) Die();
}

void PlayerController::TakeHit(int damage_, engine::Vec3 from) {
  // Uses the same conditions under which TakeDamage takes something off, so the counter moves only
  // for a blow that hurts. Counting also tells apart two blows from the same spot.
  if (IsAlive && damage_ > 0) {
    lastHitFrom = from;
    ++hitCount;
  }
  TakeDamage(damage_);
}

void PlayerController::Heal() {
  // Stops at 97 because a round adds 3: 97 becomes 100, while 98 and 99 stay as they are.
  if (health > 97) return;
  health += 3;
  UpdateHealthBar(health, 0);
}

void PlayerController::Die() {
  // Cleared before anything else, so that CanBeAttacked and TakeDamage already treat the player as
  // dead while the rest of the sequence runs.
  IsAlive = false;
  GameManager* gm = GameManager::Instance.Get();
  if (gm && gm->InTheCar) {
    if (engine::Camera* main = engine::Camera::main()) main->object().SetActive(false);
    if (FxManager::Instance) FxManager::Instance->PlayExplposionPs(transform().position());
    if (AudioManager::Instance) AudioManager::Instance->PlayGrenadeSound();
  }
  SpawnRagdoll();
  TimeKeeper::Slow(*this, "dying", kDyingTimeScale);
  if (AudioManager::Instance) AudioManager::Instance->PlayGlobalAudio(AudioManager::Instance->wasted);
  if (PlayerHud* hud = PlayerHud::Current()) hud->GameOver();
  // Scheduled on the progress manager and not on this object, which SpawnRagdoll has just switched
  // off.
  if (ProgressManager::Instance) ProgressManager::Instance->Invoke("Restart", 2);
}

void PlayerController::SpawnRagdoll() {
  // The ragdoll is placed one unit below the character's position, while it is still to be
  // switched on: a character at height 5 puts it at 4.
  if (PlayerRagdoll) PlayerRagdoll->transform().SetPosition(transform().position() - engine::math::kUp);
  GameManager* gm = GameManager::Instance.Get();
  if (ragdollCam && gm && gm->shooter) ragdollCam->transform().SetRotation(gm->shooter->transform().rotation());
  // The field holds a push in the character's own axes, by default up and backwards, and is turned
  // here into world axes. The result overwrites the field, so the method counts on running once
  // for each character.
  force = transform().TransformDirection(force);
  object().SetActive(false);
  if (PlayerRagdoll) PlayerRagdoll->SetActive(true);
  if (PlayerRoot) PlayerRoot->velocity = force;
}

void PlayerController::BeBrave() { scared = false; }

void PlayerController::Aim() {
  IsAiming = !IsAiming;
  if (anim) anim->SetBool("Aim", IsAiming);
  if (look) look->SetAiming(IsAiming);
  if (PlayerHud* hud = PlayerHud::Current()) hud->ShowAimCrossHair(IsAiming);
}

void PlayerController::BlurCam(bool blur) {
  if (anim) anim->SetBool("ShowFx", blur);
}

void PlayerController::ResetFov() {
  if (armRig) {
    armRig->transform().SetLocalPosition(engine::Vec3(0));
    armRig->transform().SetLocalRotation(engine::math::Identity());
  }
  if (fpsCam) fpsCam->fieldOfView = 60;
  IsAiming = false;
  // The view turns at its full rate again too, or it would stay halved with
  // no aim to end it.
  if (look) look->SetAiming(false);
}

void PlayerController::EnableSelfieMode(bool on) {
  // CanBeAttacked reads this, so the player cannot be attacked while the selfie camera is up.
  selfie_ = on;
  if (selfieVorn) selfieVorn->SetActive(on);
  if (selfieCam) selfieCam->object().SetActive(on);
  if (armRig) armRig->SetActive(!on);
  if (fpsCam) fpsCam->SetEnabled(!on);
  // Leaving the mode sets 9 outright; a different walking speed set earlier is not brought back.
  if (controller) controller->SetWalkSpeed(on ? 5 : 9);
}

void PlayerController::Grab() {
  engine::SceneObject* obj = gb ? gb->GetObjectInView().Get() : nullptr;
  if (obj) Hold(*obj);
}

// Makes sure the object has a rigid body, brings it to the grab point and joins it to grabBody.
// Ragdoll limbs get a fixed joint and everything else a stiff spring. Drop relies on the
// references stored here to undo it.
void PlayerController::Hold(engine::SceneObject& obj) {
  grabbedRB = obj.GetComponent<engine::RigidBody>();
  GameManager* gm = GameManager::Instance.Get();
  if (!grabbedRB) {
    grabbedRB = obj.AddComponent<engine::RigidBody>();
  } else if (gm) {
    // Picked up again before the clean-up took it: keep it.
    auto& queue = gm->grabRbs;
    // Drop puts loose bodies into this queue, so one found here was let go a short while ago and
    // still waits for its clean-up.
    auto it = std::find(queue.begin(), queue.end(), grabbedRB);
    if (it != queue.end()) {
      queue.erase(it);
      gm->CancelInvoke("DestroyLastRigidBody");
    }
  }
  // The body is stopped and moved to the grab point before it is joined, so the joint starts with
  // no speed to brake and no distance to pull in.
  grabbedRB->velocity = engine::Vec3(0);
  if (grabBody) obj.transform().SetPosition(grabBody->transform().position());
  // A character joint marks the object as a ragdoll limb.
  if (obj.GetComponent<engine::CharacterJoint>()) {
    engine::FixedJoint* joint = obj.GetComponent<engine::FixedJoint>();
    if (!joint) joint = obj.AddComponent<engine::FixedJoint>();
    grabbedfixedJoint = joint;
    joint->connectedBody = grabBody;
    engine::Log::Info(obj.name, " ragdoll");
  } else {
    engine::SpringJoint* joint = obj.GetComponent<engine::SpringJoint>();
    if (!joint) joint = obj.AddComponent<engine::SpringJoint>();
    grabbedSpring = joint;
    joint->connectedBody = grabBody;
    joint->spring = 5000;
    joint->damper = 1;
    joint->maxDistance = 0.01f;
    // The anchor is given by hand as the origin of grabBody, so the automatic placing has to be
    // off or it could replace that value.
    joint->autoConfigureConnectedAnchor = false;
    joint->connectedAnchor = engine::Vec3(0);
  }
  if (gb) gb->IsGrabbing = true;
  // OnFrame needs this to notice that a held body has vanished, since an empty grabbedRB alone
  // looks the same as holding nothing.
  holding_ = true;
}

// Always ends the grab, even when the body held is already gone (its district
// streamed out): the rest only applies to a body still there.
void PlayerController::Drop() {
  // One Hold makes either the spring or the fixed joint, so removing one of them is enough.
  if (grabbedSpring)
    engine::World::Current().Destroy(grabbedSpring.Get());
  else if (grabbedfixedJoint)
    engine::World::Current().Destroy(grabbedfixedJoint.Get());
  grabbedSpring = nullptr;
  grabbedfixedJoint = nullptr;
  if (gb) gb->IsGrabbing = false;
  holding_ = false;
  // The joints, the grabber's flag and holding_ are already reset at this point, which is why a
  // vanished body can stop here.
  if (!grabbedRB) return;
  GameManager* gm = GameManager::Instance.Get();
  // Bodies tagged as NPC stay out of the clean-up queue. Each other body gets its entry together
  // with a delayed call 8 seconds later, and Hold takes the entry out again if the body is picked
  // up before that.
  if (grabbedRB->object().tag != tags::kNPC && gm) {
    gm->grabRbs.push_back(grabbedRB);
    gm->Invoke("DestroyLastRigidBody", 8);
  }
  // Thrower uses the same limit of 10 to tell whether this sound has been played, and plays it
  // itself if not. Changing one limit alone would give two sounds or none.
  if (glm::length(grabbedRB->velocity) > 10 && AudioManager::Instance)
    AudioManager::Instance->PlayGlobalAudio(AudioManager::Instance->throwSound);
  // Emptied last because the lines above still read the body. Thrower takes the empty reference as
  // the sign of a release and then launches the body.
  grabbedRB = nullptr;
}

void PlayerController::OnTriggerEnter(engine::Collider& other) {
  const std::string& tag = other.object().tag;
  if (tag == tags::kCDoor) {
    EnterCarDoor(other);
  } else if (tag == tags::kSave) {
    // The strip says "saved" only when the save was made.
    if (Inventory::Instance && Inventory::Instance->SaveGameAll())
      if (PlayerHud* hud = PlayerHud::Current()) hud->ShowMessage();
  } else if (tag == tags::kInter) {
    // OnTriggerExit undoes this with ResetDist when the player leaves the volume.
    if (CrowdRange* crowd = CrowdRange::Current()) crowd->MinimizeDist();
  } else if (tag == tags::kFinish) {
    if (GameManager::Instance) GameManager::Instance->ActivateMarker(false);
  } else if (tag == tags::kSpooky) {
    Spooked(other);
  }
}

// The vehicle is looked for on the door's direct parent. The manager's reference and the HUD's
// kind of door are set together, because LeaveCarDoor compares both to find out which door was
// entered last.
void PlayerController::EnterCarDoor(engine::Collider& door) {
  engine::Transform* parent = door.transform().parent();
  GameManager* gm = GameManager::Instance.Get();
  if (parent && gm) {
    if (auto* car = parent->object().GetComponent<MobileInputGet>()) {
      gm->carToDrive = car;
      if (PlayerHud* hud = PlayerHud::Current()) hud->SetDoorVehicle(VehicleType::Car);
    } else if (auto* flight = parent->object().GetComponent<engine::HeliController>()) {
      gm->heliToDrive = flight;
      if (PlayerHud* hud = PlayerHud::Current()) hud->SetDoorVehicle(VehicleType::Helicopter);
    } else {
      engine::Log::Info("door of neither a car nor a helicopter: " + parent->object().name);
    }
  }
  ShowDriveButton(true);
}

// Stepping from one car's door to the next one's (parked side by side) can
// enter the new door before leaving the old: only leaving the door of the
// car at hand lets go of it.
void PlayerController::LeaveCarDoor(engine::Collider& door) {
  GameManager* gm = GameManager::Instance.Get();
  engine::Transform* parent = door.transform().parent();
  MobileInputGet* car = parent ? parent->object().GetComponent<MobileInputGet>() : nullptr;
  // Example: at car A the player also enters the door of car B, so carToDrive is B. Leaving A then
  // finds A different from B and returns, and B stays ready to drive.
  if (gm && gm->carToDrive && car && gm->carToDrive.Get() != car) return;
  // Likewise between a car's door and the helicopter's: the door entered last keeps the button.
  const PlayerHud* ui = PlayerHud::Current();
  const bool heliDoor = !car && parent && parent->object().GetComponent<engine::HeliController>();
  // The player left the helicopter's door after entering a car's, so both the car and the button
  // stay.
  if (heliDoor && ui && ui->DoorVehicle() == VehicleType::Car && gm && gm->carToDrive) return;
  // The car is let go before the next test, so when a helicopter's door was entered last only the
  // button remains.
  if (gm) gm->carToDrive = nullptr;
  if (car && ui && ui->DoorVehicle() == VehicleType::Helicopter) return;
  ShowDriveButton(false);
}

namespace {

// The scare figure on `object` or a parent, found by its class name: the
// figures (game/activities) build on the player.
engine::Component* ScareFigure(const engine::SceneObject& object) {
  // Begins at the object itself and climbs to the root, so the nearest figure wins. Null means
  // that none was found on the way.
  for (const engine::Transform* t = &object.transform(); t; t = t->parent())
    if (engine::Component* figure = FindComponentByTypeName(t->object(), "JumpScare")) return figure;
  return nullptr;
}

}  // namespace

void PlayerController::Spooked(engine::Collider& trigger) {
  if (!scared) {
    float delay = static_cast<float>(engine::Random::Int(0, 2));
    if (engine::Component* scare = ScareFigure(trigger.object()))
      scare->Invoke("Scare", delay);
    else
      engine::Log::Info("a spooky trigger without a scare figure: ", trigger.object().name);
    // Until BeBrave clears this after 3 seconds, further spooky triggers start no scare. It is set
    // even when the trigger has no figure.
    scared = true;
    Invoke("BeBrave", 3);
    engine::Log::Info("scared");
  }
  engine::Log::Info("triggerred spooked");
}

// Only doors and the crowd volume have something to undo; the other tags act once on entry.
void PlayerController::OnTriggerExit(engine::Collider& other) {
  const std::string& tag = other.object().tag;
  if (tag == tags::kCDoor) {
    LeaveCarDoor(other);
  } else if (tag == tags::kInter) {
    if (CrowdRange* crowd = CrowdRange::Current()) crowd->ResetDist();
  }
}

}  // namespace game
