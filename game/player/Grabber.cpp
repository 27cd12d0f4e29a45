/*
 * Keeps the HUD's context buttons in step with what the camera faces. CheckPickup repeats on a
 * timer, casts a ray, lets ButtonsFor judge the tag together with the selected weapon, and hands
 * the result to Show, which sets all six buttons. GetObjectInView casts a separate ray filtered by
 * grabLayer, so the two can find different objects.
 */
#include "game/player/Grabber.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/combat/Shooter.h"
#include "game/core/GameManager.h"
#include "game/core/PlayerHud.h"
#include "game/core/Tags.h"
#include "game/economy/GunId.h"

namespace game {

ENGINE_REGISTER(Grabber) {
  using Self = Grabber;
  type.Field("grabDistance", &Self::grabDistance)
      .Field("grabLayer", &Self::grabLayer)
      .Field("IsGrabbing", &Self::IsGrabbing)
      .Method("GetObjectInView", &Self::GetObjectInView)
      .Method("CheckPickup", &Self::CheckPickup);
}

void Grabber::OnStart() { InvokeRepeating("CheckPickup", 0.1f, 0.1f); }

Grabber::Buttons Grabber::ButtonsFor(std::string_view tag, const Selected& weapon) {
  Buttons b;
  b.money = tag == tags::kMoney;
  b.weaponBuy = tag == tags::kWPN;
  // Ammo needs a weapon that is neither hand nor grenade, and grenades need the grenade selected:
  // facing ammo with a grenade in hand shows no button.
  b.ammoBuy = (tag == tags::kAmmo && weapon.type != WeaponType::Hand && weapon.type != WeaponType::Grenade) ||
              (tag == tags::kNade && weapon.type == WeaponType::Grenade);
  // Goes by the weapon's object name, so the Hand type alone is not enough.
  b.grab = (tag == tags::kPhzx || tag == tags::kNPC) && weapon.name == "Slap_Rig";
  b.door = tag == tags::kHDoor;
  b.garage = tag == tags::kPropt;
  return b;
}

void Grabber::CheckPickup() {
  // Returns before Show, so the other five buttons stay as the last look left them.
  if (IsGrabbing) {
    if (PlayerHud* hud = PlayerHud::Current()) hud->ShowGrabButton(true);  // it reads as the drop button now
    return;
  }
  const engine::Transform& cam = transform();
  Buttons b;
  // Starts one unit ahead, skipping anything nearer, and so reaches 21 units from the camera at
  // the default distance. A miss leaves b all false, which hides every button.
  auto hit = engine::Physics::RayCast(cam.position() + cam.forward(), cam.forward(),
                                      static_cast<float>(grabDistance), engine::kAllLayers);
  if (hit && hit->collider) {
    engine::SceneObject& seen = hit->collider->object();
    b = ButtonsFor(seen.tag, SelectedWeapon());
    // A weapon already bought has nothing left to sell: its button would do nothing.
    if (const auto* gun = seen.GetComponent<GunId>(); b.weaponBuy && gun && gun->bought) b.weaponBuy = false;
  }
  Show(b);
}

void Grabber::Show(const Buttons& b) {
  PlayerHud* ui = PlayerHud::Current();
  if (!ui) return;
  ui->ShowMoneyButton(b.money);
  ui->ShowWeaponBuyButton(b.weaponBuy);
  ui->ShowAmmoBuyButton(b.ammoBuy);
  ui->ShowGrabButton(b.grab);
  ui->ShowDoorButton(b.door);
  ui->ShowGarageButtonButton(b.garage);
}

engine::Ref<engine::SceneObject> Grabber::GetObjectInView() {
  const engine::Transform& cam = transform();
  auto hit = engine::Physics::RayCast(cam.position(), cam.forward(), static_cast<float>(grabDistance),
                                      static_cast<unsigned>(grabLayer));
  return hit && hit->collider ? &hit->collider->object() : nullptr;
}

// Without a weapon handler the player has bare hands.
Grabber::Selected Grabber::SelectedWeapon() {
  GameManager* gm = GameManager::Instance.Get();
  // No manager, shooter or current gun all lead to the default Selected, whose name lets the grab
  // button appear.
  Weapon* gun = gm && gm->shooter ? gm->shooter->CurrentGun.Get() : nullptr;
  return gun ? Selected{gun->type, gun->object().name} : Selected{};
}

}  // namespace game
