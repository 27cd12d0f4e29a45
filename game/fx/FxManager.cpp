#include "game/fx/FxManager.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Texture.h"
#include "game/core/GameHud.h"
#include "game/core/GameManager.h"
#include "game/core/Tags.h"
#include "game/core/TimeKeeper.h"
#include "game/economy/ProgressManager.h"
#include "game/fx/AudioManager.h"
#include "game/player/Look.h"

namespace game {

using engine::Time;
using engine::Vec3;
namespace math = engine::math;

namespace {

constexpr float kDawn = 6, kDusk = 20;  // hours, as the day-night clip turns the day
constexpr const char* kSlowMotion = "slow motion";  // the manager's hold on time

/// Walks the sun from east to west over the day and the moon over the night,
/// low and warm at either end, so the light follows the clock.
void PlaceSun(engine::Light& sun, float hours) {
  // Dawn itself counts as day and dusk as night, so the two arcs meet without a gap or an overlap.
  bool day = hours >= kDawn && hours < kDusk;
  // Adding 24 before the remainder keeps the hours after midnight positive: 2 o'clock gives 2 - 20
  // + 24 = 6 hours into the night, where a plain subtraction would give -18.
  float since = day ? hours - kDawn : std::fmod(hours - kDusk + 24, 24);
  // At 13:00 this is 7 of 14 hours, half of pi, so the sun stands at its highest; at 1:00 the moon
  // is likewise 5 of 10 hours along.
  float arc = since / (day ? kDusk - kDawn : 24 - kDusk + kDawn) * math::kPi;  // 0 rising, pi setting
  float height = std::sin(arc);
  Vec3 toSky = math::Normalized(Vec3(std::cos(arc), height, -0.35f));  // rising in the east, leaning south
  // The light shines along its forward axis, so it is turned to look from the sky towards the
  // ground, hence the minus sign.
  sun.transform().SetRotation(math::LookRotation(-toSky, math::kUp));
  if (day) {
    // Runs from 0.2 at the horizon to 0.7 at 13:00, while green and blue rise with the height from
    // an orange tone to nearly white.
    sun.intensity = 0.2f + 0.5f * height;
    sun.color = engine::Color{1, 0.7f + 0.26f * height, 0.45f + 0.43f * height, 1};
  } else {
    sun.intensity = 0.12f * height;  // moonlight
    sun.color = engine::Color{0.6f, 0.7f, 1, 1};
  }
}

}  // namespace

ENGINE_REGISTER(FxManager) {
  using Self = FxManager;
  // Invoke and InvokeRepeating below name their methods by string, so a method renamed here must
  // be renamed in those calls too.
  type.Field("myMixer", &Self::myMixer)
      .Field("hitPs", &Self::hitPs)
      .Field("snowHitPs", &Self::snowHitPs)
      .Field("bloodPs", &Self::bloodPs)
      .Field("explosionPs", &Self::explosionPs)
      .Field("carSpawnPs", &Self::carSpawnPs)
      .Field("musicPs", &Self::musicPs)
      .Field("fencePs", &Self::fencePs)
      .Field("treePs", &Self::treePs)
      .Field("dustPs", &Self::dustPs)
      .Field("starPs", &Self::starPs)
      .Field("snowPs", &Self::snowPs)
      .Field("skidPs", &Self::skidPs)
      .Field("spookyStuff", &Self::spookyStuff)
      .Field("clotheTextures", &Self::clotheTextures)
      .Field("target", &Self::target)
      .Field("scale", &Self::scale)
      .Field("spinners", &Self::spinners)
      .Field("helicopter", &Self::helicopter)
      .Field("houseLight", &Self::houseLight)
      .Field("IsSlowMo", &Self::IsSlowMo)
      .Field("look", &Self::look)
      .Field("startSensitivity", &Self::startSensitivity)
      .Field("slowMoTimer", &Self::slowMoTimer)
      .Field("doorToOpen", &Self::doorToOpen)
      .Field("doorTargetRot", &Self::doorTargetRot)
      .Field("anim", &Self::anim)
      .Field("MyTime", &Self::MyTime)
      .Field("ambientColor", &Self::ambientColor)
      .Field("treeTint", &Self::treeTint)
      .Field("skyTint", &Self::skyTint)
      .Field("treeMat", &Self::treeMat)
      .Field("skyMat", &Self::skyMat)
      .Field("spriteMat", &Self::spriteMat)
      .Field("IsDay", &Self::IsDay)
      .Method("PlayHit", &Self::PlayHit)
      .Method("PlayBloodPs", &Self::PlayBloodPs)
      .Method("PlayFencePs", &Self::PlayFencePs)
      .Method("PlayGloabalPs", &Self::PlayGloabalPs)
      .Method("PlayExplposionPs", &Self::PlayExplposionPs)
      .Method("GetRandomSuit", &Self::GetRandomSuit)
      .Method("SloMoButton", &Self::SloMoButton)
      .Method("SLowMo", &Self::SLowMo)
      .Method("NormalMo", &Self::NormalMo)
      .Method("SloMoShort", &Self::SloMoShort)
      .Method("OpenDoor", &Self::OpenDoor)
      .Method("StartHelicopter", &Self::StartHelicopter)
      .Method("StopHelicopter", &Self::StopHelicopter)
      .Method("UpdateEnvironment", &Self::UpdateEnvironment)
      .Method("SwitchDay", &Self::SwitchDay)
      .Method("SpookySounds", &Self::SpookySounds);
}

void FxManager::OnCreate() {
  Instance = this;
  EffectCues::Provide(*this);
  FindLook();
  anim = GetComponent<engine::Animator>();
}

void FxManager::FindLook() {
  engine::Camera* cam = engine::Camera::main();
  look = cam ? cam->GetComponent<Look>() : nullptr;
  if (look) startSensitivity = look->Sensitivity();
}

void FxManager::OnStart() {
  if (!look) FindLook();  // the player's camera may go live after the managers
  Invoke("StartHelicopter", static_cast<float>(engine::Random::Int(10, 59)));
  InvokeRepeating("UpdateEnvironment", 0.1f, 0.1f);
  Invoke("SpookySounds", static_cast<float>(engine::Random::Int(60, 119)));
  if (anim) anim->Play("DayNight", 0, 14.4f);
  if (ProgressManager::Instance && !ProgressManager::Instance->shadowStatus && houseLight)
    houseLight->SetActive(false);
}

void FxManager::OnDestroy() {
  if (Instance == this) Instance = nullptr;
  EffectCues::Withdraw();
  // The next scene gets the renderer's own sky and light back.
  if (skyMat && engine::RenderSettings::skybox == skyMat) engine::RenderSettings::skybox.reset();
  if (litTheScene_) engine::RenderSettings::ambientLight = ambientBefore_;
}

void FxManager::OnFrame() {
  float dt = Time::deltaTime();
  if (IsSlowMo && !Held()) NormalMo();  // all of time was let go (the menu, a restart)
  if (engine::Input::GetKeyDown(engine::Key::Tab)) SloMoButton();
  UpdateEnergy(dt);
  RotateSpinners(dt);
  RotateDoor(dt);
  if (helicopter && helicopter->activeSelf()) MoveHelicopter(dt);
}

void FxManager::UpdateEnergy(float dt) {
  if (IsSlowMo) {
    if (slowMoTimer > 0) {
      slowMoTimer -= 3 * dt;
      if (GameHud* hud = GameHud::Current()) hud->UpdateSlowMoTimer(slowMoTimer);
    } else {
      NormalMo();  // at exactly 0 too, or slow motion would never end
    }
  } else if (slowMoTimer < 20) {
    slowMoTimer += 0.5f * dt;
    if (GameHud* hud = GameHud::Current()) hud->UpdateSlowMoTimer(slowMoTimer);
  }
}

void FxManager::RotateSpinners(float dt) {
  // Axis times speed times dt is this frame's turn in degrees: 90 degrees per second over a 0.02
  // second frame is 1.8. Entries without an object are skipped.
  for (const Spinner& s : spinners)
    if (s.obj) s.obj->transform().Rotate(s.axis * (s.speed * dt));
}

void FxManager::RotateDoor(float dt) {
  if (!doorToOpen) return;
  engine::Transform& door = doorToOpen->transform();
  // Covers a share of the remaining angle each frame, 18% at a dt of 0.02, so the door starts fast
  // and settles gently. doorToOpen is kept afterwards, and the door goes on being held at its
  // target.
  door.SetLocalRotation(math::Lerp(door.localRotation(), math::Euler(0, doorTargetRot, 0), dt * 9));
}

void FxManager::MoveHelicopter(float dt) {
  engine::Transform& heli = helicopter->transform();
  // At 25 units per second, the 60 seconds between StartHelicopter and StopHelicopter carry it
  // about 1500 units along a straight line.
  heli.SetPosition(heli.position() + heli.forward() * (25 * dt));
}

// ---- Particle effects ----

void FxManager::PlayGloabalPs(Ps ps, Vec3 pos) {
  // An effect left unset is skipped quietly, so callers need not check. The effect is shared and
  // is moved before it plays, so a second call takes the same particle system to the new place.
  if (!ps) return;
  ps->transform().SetPosition(pos);
  ps->Play();
}

void FxManager::PlayHit(Vec3 pos, bool target_) {
  PlayGloabalPs(hitPs, pos);
  if (!target_ || !target) return;
  target->transform().SetPosition(pos);
  if (engine::SceneObject* p = world().FindWithTag(tags::kPlayer))
    target->transform().SetRotation(p->transform().rotation());
}

void FxManager::PlayBloodPs(Vec3 pos) { PlayGloabalPs(bloodPs, pos); }

void FxManager::PlayFencePs(Vec3 pos, Vec3 eulerRot) {
  if (!fencePs) return;
  fencePs->transform().SetPositionAndRotation(pos, math::Euler(eulerRot));
  fencePs->Play();
}

void FxManager::PlayExplposionPs(Vec3 pos) {
  if (!explosionPs) return;
  if (!explosionPs->isPlaying()) return PlayGloabalPs(explosionPs, pos);
  // The last one is still showing: a copy, so that neither is cut short.
  engine::SceneObject* copy = world().Instantiate(explosionPs->object(), pos, math::Identity());
  if (auto* ps = copy->GetComponent<engine::ParticleSystem>()) ps->Play();
  // No field holds the copy, so its removal is booked here; without it, explosions in quick
  // succession would pile up objects in the world.
  world().Destroy(copy, 5);
}

std::shared_ptr<engine::Texture> FxManager::GetRandomSuit() const {
  // An empty list has no element to draw, so callers get null and must allow for it.
  return clotheTextures.empty() ? nullptr : engine::Random::Element(clotheTextures);
}

// ---- Slow motion ----
// The time scale, the physics step, the pitch and the view's turning are the
// time keeper's to work out; slow motion holds its scale there and lets go.

void FxManager::SloMoButton() {
  // Behind a screen that stops time the key and the button change nothing:
  // the game stands as it was left.
  if (TimeKeeper::Stopped(world())) return;
  if (IsSlowMo && Held())
    NormalMo();
  else
    SLowMo(scale);
}

bool FxManager::Held() const { return TimeKeeper::Holds(*this, kSlowMotion); }

void FxManager::SLowMo(float scale_) {
  if (!(scale_ > 0)) {
    engine::Log::Error("slow motion at scale ", scale_, " refused: the scale must be above 0");
    return;
  }
  slowScale_ = Held() ? slowScale_ * scale_ : scale_;  // slowing again slows further
  IsSlowMo = true;
  TimeKeeper::Slow(*this, kSlowMotion, slowScale_);
  if (GameHud* hud = GameHud::Current()) hud->HighlightSlowMo(true);
}

void FxManager::NormalMo() {
  IsSlowMo = false;
  CancelInvoke("NormalMo");  // a short slow motion's end must not end a later one
  TimeKeeper::Release(*this, kSlowMotion);
  if (GameHud* hud = GameHud::Current()) hud->HighlightSlowMo(false);
}

void FxManager::EndSlowMotion() {
  if (FxManager* fx = Instance.Get(); fx && fx->IsSlowMo) fx->NormalMo();
}

void FxManager::SloMoShort(float scale_, float delay) {
  if (IsSlowMo && Held()) return;
  SLowMo(scale_);
  Invoke("NormalMo", delay);
}

// ---- Doors, sounds, the helicopter ----

void FxManager::PlayClip(const std::shared_ptr<engine::AudioClip>& clip) {
  // Does nothing when the audio manager, its speaker or the clip is absent, so effects still work
  // in a scene without sound.
  if (AudioManager::Instance && AudioManager::Instance->aud && clip) AudioManager::Instance->aud->PlayOneShot(clip);
}

// Only picks the target angle; RotateDoor does the swing over the next frames. A null door stops
// any swing in progress.
void FxManager::OpenDoor(engine::Ref<engine::SceneObject> door) {
  doorToOpen = door;
  if (!door) return;
  // Euler angles read back in [0, 360): a shut door may sit at 359.9.
  float yaw = math::WrapAngle(door->transform().localEulerAngles().y);
  // Within a degree of 0 counts as shut and within a degree of 150 as open. At any other angle,
  // say 80 in mid-swing, doorTargetRot keeps its earlier value and the swing carries on.
  if (yaw > -1 && yaw < 1)
    doorTargetRot = 150;
  else if (yaw > 149 && yaw < 151)
    doorTargetRot = 0;
  if (AudioManager::Instance) PlayClip(AudioManager::Instance->door);
}

void FxManager::SpookySounds() {
  // By day the first test settles it and a creepy sound plays. At night about three draws in ten,
  // 0 to 29, go to the lightning branch.
  if (IsDay || engine::Random::Int(0, 99) > 29) {
    if (AudioManager::Instance) AudioManager::Instance->PlayRandomSpooky();
  } else {
    if (anim) anim->SetTrigger("t");  // a lightning flash
    if (AudioManager::Instance) PlayClip(AudioManager::Instance->thunder);
  }
  // Each call books the next, so one call from OnStart keeps the noises going; calling this from
  // elsewhere would start a second chain beside the first.
  Invoke("SpookySounds", static_cast<float>(engine::Random::Int(30, 89)));
}

void FxManager::StartHelicopter() {
  Vec3 from = engine::Random::OnUnitSphere() * 100.0f;
  from.y = static_cast<float>(engine::Random::Int(35, 59));
  if (helicopter) {
    engine::Transform& heli = helicopter->transform();
    heli.SetPosition(from);
    GameManager* gm = GameManager::Instance;
    const engine::Transform* player = gm ? gm->PlayerTransform() : nullptr;
    if (player) heli.LookAt(player->position());
    Vec3 e = heli.eulerAngles();
    heli.SetEulerAngles(Vec3(0, e.y, e.z));  // level, keeping its heading
    helicopter->SetActive(true);
  }
  Invoke("StopHelicopter", 60);
}

void FxManager::StopHelicopter() {
  if (helicopter) helicopter->SetActive(false);
  Invoke("StartHelicopter", static_cast<float>(engine::Random::Int(30, 119)));
}

// ---- Day and night ----

void FxManager::SwitchDay() {
  // Reads IsDay, so the clip must have changed it before calling this.
  if (spookyStuff) spookyStuff->SetActive(!IsDay);
}

void FxManager::UpdateEnvironment() {
  ApplyLighting();
  if (treeMat) treeMat->SetColor("_Color", treeTint);
  if (spriteMat) spriteMat->SetColor("_Color", treeTint);
  if (skyMat) skyMat->SetColor("_Tint", skyTint);

  float speed = 0, height = 120;
  GameManager* gm = GameManager::Instance;
  const engine::Transform* player = gm ? gm->PlayerTransform() : nullptr;
  if (gm && gm->InTheCar) {
    if (gm->carToDrive) {
      if (const engine::RigidBody* body = gm->CarToDriveBody()) speed = math::Magnitude(body->velocity);
    } else if (player) {
      height = player->position().y + 80;
    }
  }
  if (starPs && player) {
    // Ahead of a fast car, so it never drives out from under the sky particles.
    Vec3 p = player->position();
    Vec3 ahead = player->forward() * (speed + 30);
    ahead.y = 0;
    starPs->transform().SetPosition(Vec3(p.x, height, p.z) + ahead);
  }
  if (snowPs) {
    snowPs->simulationSpeed = speed / 80 + 1;
    PlaceSnow(player);
  }
}

// The snow falls round the player wherever the player goes, and takes the
// town's sprite tint, so at night it is dim flakes and not bright specks.
void FxManager::PlaceSnow(const engine::Transform* player) {
  if (!snowColor_) snowColor_ = snowPs->startColor;
  if (player) snowPs->transform().SetPosition(player->position() + Vec3(0, kSnowHeight, 0));
  auto tinted = [this](engine::Color c) {
    return engine::Color{c.r * treeTint.r, c.g * treeTint.g, c.b * treeTint.b, c.a};
  };
  snowPs->startColor = engine::MinMaxColor(tinted(snowColor_->min), tinted(snowColor_->max));
}

void FxManager::ApplyLighting() {
  // Saved on the first pass only; later passes would save this manager's own colour, and OnDestroy
  // would hand that to the next scene.
  if (!litTheScene_) ambientBefore_ = engine::RenderSettings::ambientLight;
  litTheScene_ = true;
  engine::RenderSettings::ambientLight = ambientColor;
  if (skyMat) engine::RenderSettings::skybox = skyMat;
  // The renderer's chosen sun comes first, and the brightest light in the world stands in when
  // none is set.
  engine::Light* sun = engine::RenderSettings::sun ? engine::RenderSettings::sun.Get() : engine::Light::Brightest(world());
  if (sun) PlaceSun(*sun, MyTime);
}

}  // namespace game
