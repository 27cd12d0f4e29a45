// The world manager's cheats. Each switch reads the value it changes to tell
// whether it is on, so nothing is stored: a town load rebuilds the player, the
// weapons and the people, which ends every cheat but low gravity (gravity
// belongs to the physics world, which outlives the town).
#include <cstddef>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "game/combat/Shooter.h"
#include "game/combat/Weapon.h"
#include "game/core/GameHud.h"
#include "game/core/GameManager.h"
#include "game/player/FirstPersonController.h"
#include "game/player/PlayerController.h"
#include "game/population/AIManager.h"

namespace game {

namespace {

constexpr float kNormalGravity = -9.81f;
constexpr float kLowGravity = -2;
constexpr float kRunSpeed = 9;
constexpr float kSuperSpeed = 27;
constexpr int kSlapDamage = 20, kSlapForce = 100;
constexpr int kSuperSlapDamage = 200, kSuperSlapForce = 1000;
constexpr int kCheatCar = 18;  // the garage id the vehicle cheat drops

enum Cheat {
  kLowGravityCheat = 0,
  kSmallPlayer,
  kGiantPlayer,
  kSuperSpeedCheat,
  kSuperSlapCheat,
  kGiantPeople,
  kTinyPeople,
  kVehicle,
  kMaxWanted,
  kBoostForever
};

// The first living person's size stands for everyone's; with nobody alive the
// town is at its normal size.
float PeopleScale() {
  if (AIManager* ai = AIManager::Instance.Get())
    for (const auto& person : ai->alivePeople)
      if (person) return person->transform().localScale().y;
  return 1;
}

Weapon* BareHands(const engine::Ref<Shooter>& shooter) {
  if (!shooter || shooter->Guns.empty()) return nullptr;
  return shooter->Guns[0].Get();
}

}  // namespace

void GameManager::ActivateCheat(int id) {
  bool on = false;
  switch (id) {
    case kLowGravityCheat: on = LowGravity(); break;
    case kSmallPlayer: on = ScalePlayer(0.5f); break;
    case kGiantPlayer: on = ScalePlayer(3); break;
    case kSuperSpeedCheat: on = SuperSpeed(); break;
    case kSuperSlapCheat: on = SuperSlap(); break;
    case kGiantPeople: on = ScaleAIPeople(3); break;
    case kTinyPeople: on = ScaleAIPeople(0.4f); break;
    case kVehicle: SpawnCar(kCheatCar); on = true; break;
    case kMaxWanted: SetWantedLevel_Max(); on = true; break;
    case kBoostForever: on = NosForever(); break;
    default: break;  // a known code without an effect
  }
  if (GameHud* hud = GameHud::Current()) hud->ShowOtherMessage(on ? "Cheat Activated!" : "Cheat DeActivated!");
}

bool GameManager::LowGravity() {
  const bool on = engine::Physics::gravity().y == kNormalGravity;
  engine::Physics::SetGravity(engine::Vec3(0, on ? kLowGravity : kNormalGravity, 0));
  return on;
}

bool GameManager::ScalePlayer(float scale) {
  if (!player) return false;
  engine::Transform& body = player->transform();
  const bool on = body.localScale().y != scale;
  body.SetLocalScale(engine::Vec3(on ? scale : 1));
  return on;
}

bool GameManager::SuperSpeed() {
  FirstPersonController* motor = player ? player->controller.Get() : nullptr;
  if (!motor) return false;
  const bool on = motor->m_RunSpeed == kRunSpeed;
  motor->SetWalkSpeed(on ? kSuperSpeed : kRunSpeed);
  return on;
}

bool GameManager::SuperSlap() {
  Weapon* hands = BareHands(shooter);
  if (!hands) return false;
  const bool on = hands->gunDamage == kSlapDamage;
  hands->gunDamage = on ? kSuperSlapDamage : kSlapDamage;
  hands->damageForce = on ? kSuperSlapForce : kSlapForce;
  return on;
}

bool GameManager::ScaleAIPeople(float scale) {
  AIManager* ai = AIManager::Instance.Get();
  if (!ai) return false;
  const bool on = PeopleScale() != scale;
  ai->ScalePeople(on ? scale : 1);
  return on;
}

bool GameManager::NosForever() {
  UnlimitedNos = !UnlimitedNos;
  return UnlimitedNos;
}

}  // namespace game
