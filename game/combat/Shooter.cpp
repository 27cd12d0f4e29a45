/*
 * Turns the held fire button into shots and works out what they strike. Each frame Gun checks the
 * button and the timer and may call Shoot, then LerpFOV moves the camera toward tarFOV. Shoot
 * casts a ray from the camera, ResolveHit sorts the result by the target's tag, and the Hit
 * methods apply damage or force, or leave a slap with the Weapon until its strike animation lands
 * it. The Weapon counts its own bullets, except that FireRocket takes the launcher's. SwitchWeapon
 * changes CurrentGun and currGunId together and readies the weapon it selects.
 */
#include "game/combat/Shooter.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/vehicles/Wheel.h"
#include "game/core/HitReaction.h"
#include "game/combat/Rocket.h"
#include "game/combat/Weapon.h"
#include "game/controls/TouchControls.h"
#include "game/core/GameHud.h"
#include "game/core/GameManager.h"
#include "game/core/Tags.h"
#include "game/fx/FxManager.h"
#include "game/player/Look.h"
#include "game/population/ManAI.h"

namespace game {

using engine::RaycastHit;
using engine::SceneObject;
using engine::Vec3;

ENGINE_REGISTER(Shooter) {
  using Self = Shooter;
  // The strings given to Invoke, "ResetTimer" and "SetEndRecoil", match names registered here, so
  // a rename has to change both places.
  type.Field("cam", &Self::cam)
      .Field("tarFOV", &Self::tarFOV)
      .Field("timer", &Self::timer)
      .Field("look", &Self::look)
      .Field("Firetouch", &Self::Firetouch)
      .Field("Guns", &Self::Guns)
      .Field("CurrentGun", &Self::CurrentGun)
      .Field("currGunId", &Self::currGunId)
      .Field("totalGrenades", &Self::totalGrenades)
      .Field("rocket", &Self::rocket)
      .Field("layers", &Self::layers)
      .Method("SwitchWeapon", &Self::SwitchWeapon)
      .Method("Gun", &Self::Gun)
      .Method("LerpFOV", &Self::LerpFOV)
      .Method("Shoot", &Self::Shoot)
      .Method("ResetTimer", &Self::ResetTimer)
      .Method("SetEndRecoil", &Self::SetEndRecoil);
}

namespace {

void BlinkCrossHair() {
  if (GameHud* hud = GameHud::Current()) hud->BlinkCrossHair();
}

void PlayHit(Vec3 pos) {
  if (FxManager::Instance) FxManager::Instance->PlayHit(pos, false);
}

void PlayBlood(Vec3 pos) {
  if (FxManager::Instance) FxManager::Instance->PlayBloodPs(pos);
}

// Needs a hit with a collider; Shoot and FirePellets check for one before calling ResolveHit.
SceneObject& HitObject(const RaycastHit& hit) { return hit.collider->object(); }

// While the hands hold something the fire control throws it (Thrower) and strikes nothing.
bool HandsFull() {
  // Without a GameManager the hands count as free.
  GameManager* gm = GameManager::Instance.Get();
  return gm && gm->PlayerHoldsBody();
}

// Null when neither the hit nor its collider has a body: HitBody then skips the push, and HitProp
// adds a body.
engine::RigidBody* BodyOf(const RaycastHit& hit) {
  return hit.rigidbody ? hit.rigidbody : hit.collider->attachedRigidbody();
}

}  // namespace

void Shooter::OnCreate() {
  // The shooter sits on the first-person camera, which is the main one.
  cam = GetComponent<engine::Camera>();
  // If this finds nothing either, LerpFOV does nothing and CamTransform falls back to the
  // shooter's own transform.
  if (!cam) cam = engine::Camera::main();
  look = GetComponent<Look>();
}

void Shooter::OnDisable() {
  // A switched-off object ends its sequences: no kick may be left standing.
  tarFOV = kRestFOV;
}

void Shooter::OnFrame() {
  Gun();
  LerpFOV();
}

void Shooter::Gun() {
  // Cleared before any shot, so a recoil set by Shoot or SetEndRecoil stands only until the next
  // call of Gun.
  if (look) look->recoil = 0;
  if (!CurrentGun) return;
  Weapon& gun = *CurrentGun;
  if (Firetouch && Firetouch->pressed && gun.CanShoot && !HandsFull()) {
    timer += engine::Time::deltaTime();
    // The timer rests at kReady (20), so a first press passes any shorter gap at once; after a
    // shot it counts from 0. With timeGap 0.1 and frames of 0.03 s, the next shot comes on the
    // fourth frame, at 0.12.
    if (timer > gun.timeGap) {
      // An empty magazine spends this turn on Reload, which clears CanShoot if there is a reserve
      // and so keeps this branch shut until a load sets it again.
      if (gun.loadedBullets <= 0)
        gun.Reload();
      else
        Shoot();
      timer = 0;
    }
  } else if (timer != kReady && !IsInvoking("ResetTimer")) {
    // Tapping cannot beat the rate: the rest of the gap must pass first.
    Invoke("ResetTimer", gun.timeGap - timer);
  }
}

// Runs once the rest of the gap is over: with timeGap 0.1 and the button released at 0.04, that is
// 0.06 s later.
void Shooter::ResetTimer() { timer = kReady; }

void Shooter::LerpFOV() {
  // Covers a share of the remaining distance each frame: at 60 frames a second the share is 0.25,
  // so going from 60 toward 70 the first step reaches 62.5.
  if (cam) cam->fieldOfView = engine::math::Lerp(cam->fieldOfView, tarFOV, engine::Time::deltaTime() * 15);
}

engine::Transform& Shooter::CamTransform() const { return cam ? cam->transform() : transform(); }

float Shooter::RayLength(const Weapon& gun) const {
  float length = static_cast<float>(gun.range);
  // The enlarge cheat lengthens the arms, not the bullets.
  GameManager* gm = GameManager::Instance;
  const engine::Transform* player = gm ? gm->PlayerTransform() : nullptr;
  // Hands with range 2 reach 4 while the player's vertical scale is above 1; at exactly 1 nothing
  // changes.
  if (gun.type == WeaponType::Hand && player && player->localScale().y > 1) length *= 2;
  return length;
}

void Shooter::Shoot() {
  if (!CurrentGun) return;
  Weapon& gun = *CurrentGun;
  const engine::Transform& view = CamTransform();
  Vec3 origin = view.position();
  Vec3 forward = view.forward();
  auto hit = engine::Physics::RayCast(origin, forward, RayLength(gun), static_cast<unsigned>(layers));
  if (hit && hit->collider) ResolveHit(*hit, gun, forward);
  // The straight ray above was the shotgun's first pellet; this adds the rest.
  if (gun.type == WeaponType::ShotGun) FirePellets(gun, view);

  StartSequence(SetFOV());
  // This also takes the bullet from the magazine. The launcher is left out because FireRocket does
  // its own count.
  if (gun.type != WeaponType::launcher) gun.ShootGunFx();
  if (gun.type == WeaponType::Grenade) totalGrenades = gun.ammo;
  // A kick and its return: a recoil of 3 is set now, and SetEndRecoil sets -3 a tenth of a second
  // later.
  if (look) look->recoil = gun.recoil;
  Invoke("SetEndRecoil", 0.1f);
  // Bought grenades may start the run music; snowballs do not.
  if (gun.type == WeaponType::Grenade && GameManager::Instance)
    GameManager::Instance->ScarePeople(origin, gun.shopAmmo > 0);
  if (gun.type == WeaponType::launcher) FireRocket(gun);
}

// Each pellet of a shotgun shot hits on its own, as a shot would.
void Shooter::FirePellets(Weapon& gun, const engine::Transform& view) {
  Vec3 forward = view.forward();
  // Starts at 1 because Shoot has already cast one ray, so kPellets = 8 gives seven here.
  for (int n = 1; n < kPellets; ++n) {
    // The offset is added to a forward of length 1, so the spread grows with distance: at 10 units
    // a pellet lands at most 0.6 off the centre line.
    engine::Vec2 offset = engine::Random::InsideUnitCircle() * kPelletSpread;
    Vec3 direction = glm::normalize(forward + view.right() * offset.x + view.up() * offset.y);
    auto hit = engine::Physics::RayCast(view.position(), direction, RayLength(gun), static_cast<unsigned>(layers));
    if (hit && hit->collider) ResolveHit(*hit, gun, direction);
  }
}

void Shooter::ResolveHit(const RaycastHit& hit, Weapon& gun, Vec3 camForward) {
  SceneObject& target = HitObject(hit);
  const std::string& tag = target.tag;
  if (tag == tags::kPPL) {
    HitPerson(hit, gun, camForward);
  } else if (tag == tags::kNPC) {
    HitBody(hit, gun, camForward);
  } else if (tag == tags::kWheel) {
    // The Wheel is looked up through the parents, since the collider hit may sit on a child of it.
    if (auto* wheel = target.GetComponentInParent<engine::Wheel>()) wheel->Deflate();
    BlinkCrossHair();
    PlayHit(hit.point);
  } else if (tag == tags::kPhzx) {
    HitProp(hit, gun, camForward);
  } else if (tag == tags::kAct) {
    HitKind kind = gun.type == WeaponType::Hand ? HitKind::Slap : HitKind::Shot;
    // Even a slap is reported at once here, whereas people and bodies get theirs when PlayShot
    // runs.
    ReactToHit(target, Hit{kind, hit.point, camForward * static_cast<float>(gun.damageForce), gun.gunDamage});
    BlinkCrossHair();
  } else {
    if (gun.type != WeaponType::Hand) MakeBulletMark(hit);
    PlayHit(hit.point);
  }
}

void Shooter::HitPerson(const RaycastHit& hit, Weapon& gun, Vec3 camForward) {
  ManAI* person = HitObject(hit).GetComponent<ManAI>();
  if (gun.type == WeaponType::Hand) {
    // The strike animation lands the slap later (Weapon::PlayShot).
    gun.BulletHitTheMan(true, engine::Ref<ManAI>(person));
    BlinkCrossHair();
    return;
  }
  // A target with the person tag but no ManAI takes no damage, yet still bleeds and blinks the
  // crosshair.
  if (person) {
    Vec3 push = camForward * static_cast<float>(gun.damageForce);
    // Judged by world height, not by which collider was hit: with gunDamage 20, a hit at y 2.4
    // takes 40 and one at y 2.0 takes 20.
    bool head = hit.point.y > 2.3f;
    person->TakeDamage(head ? 2 * gun.gunDamage : gun.gunDamage, push, head);
  }
  PlayBlood(hit.point);
  BlinkCrossHair();
}

void Shooter::HitBody(const RaycastHit& hit, Weapon& gun, Vec3 camForward) {
  engine::RigidBody* body = BodyOf(hit);
  // A slap is only stored here; PlayShot gives the push and the blood when the strike lands.
  if (gun.type == WeaponType::Hand) {
    gun.BulletHitTheMan(true, engine::Ref<engine::RigidBody>(body));
    return;
  }
  if (body) body->AddForce(camForward * static_cast<float>(gun.damageForce), engine::ForceMode::Impulse);
  PlayBlood(hit.point);
  BlinkCrossHair();
}

void Shooter::HitProp(const RaycastHit& hit, Weapon& gun, Vec3 camForward) {
  SceneObject& prop = HitObject(hit);
  engine::RigidBody* body = BodyOf(hit);
  // A prop may stand without a body until its first hit; from then on physics moves it.
  if (!body) body = prop.AddComponent<engine::RigidBody>();
  // Sets the velocity outright, so mass and earlier motion do not matter: damageForce 100 sends it
  // off at 20.
  body->velocity = camForward * static_cast<float>(gun.damageForce) / 5.0f;
  engine::Log::Info(prop.name);
  PlayHit(hit.point);
}

void Shooter::MakeBulletMark(const RaycastHit& hit) {
  if (!GameManager::Instance) return;
  SceneObject* mark = GameManager::Instance->GetBulletDecal().Get();
  if (!mark || !hit.collider) return;
  engine::Transform& t = mark->transform();
  t.SetPositionAndRotation(hit.point, engine::math::LookRotation(hit.normal, engine::math::kUp));
  // Stronger weapons leave bigger holes: gunDamage 20 gives a scale of 1.4, and no current weapon
  // gives 1.
  float size = 1 + static_cast<float>(CurrentGun ? CurrentGun->gunDamage : 0) / 50;
  t.SetLocalScale(Vec3(size));
  // On the thing hit, so the mark moves with it.
  t.SetParent(hit.transform ? hit.transform : &hit.collider->transform(), true);
}

engine::Sequence Shooter::SetFOV() {
  if (CurrentGun) tarFOV = CurrentGun->shootFOV;
  co_await engine::WaitSeconds(0.05f);
  tarFOV = kRestFOV;
}

void Shooter::SetEndRecoil() {
  if (look && CurrentGun) look->recoil = -CurrentGun->recoil;
}

void Shooter::FireRocket(Weapon& gun) {
  if (Rocket* shot = rocket) {
    if (shot->object().activeInHierarchy()) {
      // The earlier rocket is still flying: a copy goes, and dies on impact.
      const engine::Transform& t = shot->transform();
      SceneObject* copy = world().Instantiate(shot->object(), t.position(), t.rotation());
      shot = copy->GetComponent<Rocket>();
      if (shot) shot->DestroyOnCollision = true;
    } else {
      shot->object().SetActive(true);
    }
    if (shot) shot->Fire();
  }
  // Shoot skips ShootGunFx for the launcher, so the round is taken and the counter refreshed here.
  gun.loadedBullets -= 1;
  gun.UpdateBulletCounter();
  if (gun.fakeRocket) gun.fakeRocket->SetActive(false);
  // LoadMagazine refills the launcher and shows fakeRocket again, which was hidden just above.
  gun.Invoke("LoadMagazine", gun.timeGap);
}

void Shooter::SwitchWeapon(bool next) {
  if (Guns.empty()) return;
  if (CurrentGun) {
    // Switched off before the search; if no other weapon can be chosen, the fallback below
    // switches this one on again.
    CurrentGun->object().SetActive(false);
    if (CurrentGun->icon) CurrentGun->icon->SetActive(false);
  }
  int count = static_cast<int>(Guns.size());
  int step = next ? 1 : -1;
  // At most one round: with every weapon locked the selection stays put.
  for (int tries = 0; tries < count; ++tries) {
    // Adding count keeps the index from going negative, as % keeps the sign in C++: with 3
    // weapons, stepping back from 0 gives (-1 + 3) % 3 = 2.
    currGunId = ((currGunId + step) % count + count) % count;
    if (Guns[static_cast<size_t>(currGunId)] && !Guns[static_cast<size_t>(currGunId)]->IsLocked) break;
  }
  Weapon* gun = Guns[static_cast<size_t>(currGunId)];
  if (!gun || gun->IsLocked) gun = CurrentGun;
  if (!gun) return;
  gun->object().SetActive(true);
  if (gun->icon) gun->icon->SetActive(true);
  CurrentGun = gun;
  // Reload clears this flag, so a weapon put away in the middle of a reload would otherwise come
  // back unable to fire.
  gun->CanShoot = true;
  gun->UpdateBulletCounter();
  if (gun->type == WeaponType::Grenade) {
    totalGrenades = gun->ammo;
    gun->HideHandGrenade(gun->ammo == 0);
  }
}

}  // namespace game
