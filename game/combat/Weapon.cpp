/*
 * Keeps one weapon's ammunition and plays its effects. Rounds move from the reserve (ammo) to the
 * magazine (loadedBullets) in LoadMagazine, and ShootGunFx spends them; Reload only starts the
 * animation and blocks firing through CanShoot until a load clears the way. A slap takes two
 * steps: BulletHitTheMan stores the target, and PlayShot later strikes it once. Grenades leave
 * through SpawnGrenade, and ShowHandGrenade loads the next one.
 */
#include "game/combat/Weapon.h"

#include <algorithm>

#include <string>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/content/Assets.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/RigidBody.h"
#include "engine/platform/Prefs.h"
#include "game/core/GameHud.h"
#include "game/core/GameManager.h"
#include "game/economy/MyPlayerPrefs.h"
#include "game/fx/AudioManager.h"
#include "game/fx/FxManager.h"
#include "game/population/ManAI.h"

namespace game {

ENGINE_REGISTER(Weapon) {
  using Self = Weapon;
  // BulletHitTheMan has two overloads, so its registered name leads to BulletHitTheTarget, which
  // picks one by the target's type. LoadMagazine and ResetMuzzle are started by Invoke under these
  // names.
  type.Field("type", &Self::type)
      .Field("IsLocked", &Self::IsLocked)
      .Field("shell", &Self::shell)
      .Field("smoke", &Self::smoke)
      .Field("muzzle", &Self::muzzle)
      .Field("fakeGrenade", &Self::fakeGrenade)
      .Field("fakeRocket", &Self::fakeRocket)
      .Field("timeGap", &Self::timeGap)
      .Field("explosionDelay", &Self::explosionDelay)
      .Field("recoil", &Self::recoil)
      .Field("shootFOV", &Self::shootFOV)
      .Field("gunDamage", &Self::gunDamage)
      .Field("damageForce", &Self::damageForce)
      .Field("range", &Self::range)
      .Field("throwPow", &Self::throwPow)
      .Field("loadedBullets", &Self::loadedBullets)
      .Range(0, Weapon::kMaxRounds)
      .Field("magSize", &Self::magSize)
      .Range(0, Weapon::kMaxRounds)
      .Field("ammo", &Self::ammo)
      .Range(0, Weapon::kMaxRounds)
      .Field("shopAmmo", &Self::shopAmmo)
      .Range(0, Weapon::kMaxRounds)
      .Field("CanShoot", &Self::CanShoot)
      .Field("bang", &Self::bang)
      .Field("reload", &Self::reload)
      .Field("icon", &Self::icon)
      .Field("anim", &Self::anim)
      .Field("hitThisTime", &Self::hitThisTime)
      .Field("man", &Self::man)
      .Field("rb", &Self::rb)
      .Method("LoadMagazine", &Self::LoadMagazine)
      .Method("Reload", &Self::Reload)
      .Method("UpdateBulletCounter", &Self::UpdateBulletCounter)
      .Method("ShootGunFx", &Self::ShootGunFx)
      .Method("Muzzle", &Self::Muzzle)
      .Method("ResetMuzzle", &Self::ResetMuzzle)
      .Method("BulletHitTheMan", &Self::BulletHitTheTarget)
      .Method("PlayShot", &Self::PlayShot)
      .Method("PlayReload", &Self::PlayReload)
      .Method("DropShell", &Self::DropShell)
      .Method("SpawnGrenade", &Self::SpawnGrenade)
      .Method("ShowHandGrenade", &Self::ShowHandGrenade)
      .Method("HideHandGrenade", &Self::HideHandGrenade);
}

namespace {

void PlayGlobal(const Weapon::Clip& clip) {
  if (AudioManager::Instance) AudioManager::Instance->PlayGlobalAudio(clip);
}

void Show(const Weapon::Obj& o, bool show) {
  if (o) o->SetActive(show);
}

}  // namespace

void Weapon::OnCreate() { anim = GetComponent<engine::Animator>(); }

void Weapon::OnEnable() {
  // The grenade's reserve is the stored count from the very first load on, so
  // the handler, which copies it when the grenade is selected, never copies
  // the unread default.
  if (!started_ && type == WeaponType::Grenade) ReadGrenadeReserve();
  // Also runs on later activations, so a weapon put away empty comes back loaded if it has a
  // reserve.
  if (loadedBullets <= 0) LoadMagazine();
}

void Weapon::OnStart() {
  started_ = true;
  // Reading the stored count again undoes what the first load took: with 5 stored and magSize 1,
  // both loads end at 1 loaded and 4 in reserve.
  if (type == WeaponType::Grenade) ReadGrenadeReserve();
  // The second load of a first activation replaces the first one's bullets;
  // the weapon save adds a magazine back for this.
  LoadMagazine();
}

// Takes a long long so that a caller can add counts without overflowing int: 120000 becomes 99999
// and -5 becomes 0.
int Weapon::CappedRounds(long long rounds) { return static_cast<int>(std::clamp<long long>(rounds, 0, kMaxRounds)); }

void Weapon::ReadGrenadeReserve() {
  // Snowballs (throwPow above 10) get a fixed reserve and never read the stored grenade count.
  ammo = throwPow > 10 ? 9999
                       : engine::Prefs::GetInt(MyPlayerPrefs::grenades, MyPlayerPrefs::kDefaultGrenades, 0, kMaxRounds);
}

void Weapon::LoadMagazine() {
  // With magSize 6, a reserve of 100 becomes 6 loaded and 94 left, while a reserve of 4 becomes 4
  // loaded and none left.
  if (ammo >= magSize) {
    loadedBullets = magSize;
    ammo -= magSize;
  } else {
    loadedBullets = ammo;
    ammo = 0;
  }
  CanShoot = true;
  UpdateBulletCounter();
  if (type == WeaponType::launcher) Show(fakeRocket, true);
}

void Weapon::Reload() {
  // Leaves CanShoot alone when nothing is left, since no load would follow to set it again.
  if (ammo <= 0) return;
  if (type != WeaponType::Grenade && anim) anim->SetTrigger("Reload");
  CanShoot = false;
}

void Weapon::UpdateBulletCounter() {
  GameHud* hud = GameHud::Current();
  if (!hud) return;
  bool endless = type == WeaponType::Hand || throwPow > 10;
  hud->UpdateBulletCounterText(endless ? "∞" : std::to_string(loadedBullets) + "/" + std::to_string(ammo));
}

void Weapon::ShootGunFx() {
  if (anim) anim->SetTrigger("Shoot");
  // The hands use no bullet, and their sound waits for PlayShot.
  if (type == WeaponType::Hand) return;
  if (muzzle) {
    // A shotgun's shell is not thrown out with the shot; DropShell can do that separately.
    if (type != WeaponType::ShotGun && shell) shell->Play();
    Muzzle();
    if (smoke) smoke->Play();
    PlayGlobal(bang);
  }
  // Outside the muzzle check, so a weapon without a flash, such as a thrown one, still uses up its
  // rounds.
  if (shopAmmo >= 1) {
    loadedBullets -= 1;
    UpdateBulletCounter();
  }
}

void Weapon::Muzzle() {
  Show(muzzle, true);
  Invoke("ResetMuzzle", 0.05f);
}

void Weapon::ResetMuzzle() {
  if (!muzzle) return;
  muzzle->SetActive(false);
  // A fresh turn for the next flash, so consecutive ones look different.
  muzzle->transform().SetLocalEulerAngles({static_cast<float>(engine::Random::Int(0, 359)), 0, 0});
}

void Weapon::BulletHitTheMan(bool hit, engine::Ref<ManAI> man_) {
  hitThisTime = hit;
  man = man_;
  rb = nullptr;  // the newer target replaces the older
}

void Weapon::BulletHitTheMan(bool hit, engine::Ref<engine::RigidBody> rb_) {
  hitThisTime = hit;
  rb = rb_;
  // PlayShot looks at man first, so a person left over from an earlier slap would take the hit
  // meant for this body.
  man = nullptr;
}

void Weapon::BulletHitTheTarget(bool hit, engine::Ref<engine::Component> target) {
  if (auto* person = dynamic_cast<ManAI*>(target.Get())) return BulletHitTheMan(hit, engine::Ref<ManAI>(person));
  // A target that is neither kind, or null, is stored as an empty body; the strike then still
  // sounds but pushes nothing.
  BulletHitTheMan(hit, engine::Ref<engine::RigidBody>(dynamic_cast<engine::RigidBody*>(target.Get())));
}

void Weapon::PlayShot() {
  if (!hitThisTime) return;
  // Uses the weapon's heading at the moment the strike lands, not the camera's when the button was
  // pressed.
  engine::Vec3 push = transform().forward() * static_cast<float>(damageForce);
  if (man) {
    man->TakeDamage(gunDamage, push, false);
    man = nullptr;
  } else if (rb) {
    rb->AddForce(push, engine::ForceMode::Impulse);
    rb = nullptr;
  }
  if (FxManager::Instance && fakeGrenade) FxManager::Instance->PlayBloodPs(fakeGrenade->transform().position());
  PlayGlobal(bang);
  // Cleared so that one stored slap lands once, however often the animation calls this.
  hitThisTime = false;
}

void Weapon::PlayReload() { PlayGlobal(reload); }

void Weapon::DropShell() {
  if (shell) shell->Play();
}

void Weapon::SpawnGrenade() {
  Show(fakeGrenade, false);
  float pow = static_cast<float>(throwPow);
  // With throwPow 10, a centred or pulled-back stick gives 10, half forward 15 and fully forward
  // 20.
  float speed = pow + engine::math::Clamp01(engine::Input::GetAxis("Vertical")) * pow;
  if (GameManager::Instance)
    GameManager::Instance->SpawnGrenade(fakeGrenade, transform().forward() * speed, explosionDelay, throwPow);
  if (AudioManager::Instance) PlayGlobal(AudioManager::Instance->woosh);
}

void Weapon::ShowHandGrenade() {
  LoadMagazine();
  CanShoot = true;
  // With the reserve used up the load leaves 0, and the hand stays empty.
  if (loadedBullets > 0) Show(fakeGrenade, true);
}

void Weapon::HideHandGrenade(bool hide) { Show(fakeGrenade, !hide); }

}  // namespace game
