#pragma once
// The effects and environment manager of the town: the shared particle
// effects others fire at a point, slow motion and its energy, the day-night
// look (driven by its animator's "DayNight" clip), swinging doors, spinning
// props, night-time noises and an ambient helicopter passing over.
#include <memory>
#include <optional>
#include <vector>

#include "engine/content/Template.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/particles/ParticleTypes.h"
#include "game/core/EffectCues.h"
#include "game/fx/Spinner.h"

namespace engine {
class Animator;
class AudioClip;
class AudioMixer;
class Material;
class ParticleSystem;
class SceneObject;
class Texture;
}  // namespace engine

namespace game {

class Look;

class FxManager : public engine::Behaviour, public EffectCues {
  ENGINE_CLASS(FxManager, engine::Behaviour)

 public:
  using Ps = engine::Ref<engine::ParticleSystem>;

  static inline engine::Ref<FxManager> Instance;

  std::shared_ptr<engine::AudioMixer> myMixer;  // with the exposed pitch "MyPitch"
  Ps hitPs, snowHitPs, bloodPs, explosionPs, carSpawnPs, musicPs, fencePs, treePs, dustPs, starPs, snowPs;
  engine::TemplateRef skidPs;  // skid smoke, copied by the tyre marks
  engine::Ref<engine::SceneObject> spookyStuff;  // shown only at night
  std::vector<std::shared_ptr<engine::Texture>> clotheTextures;
  engine::Ref<engine::SceneObject> target;
  float scale = 0.5f;  // time scale of the slow-motion button
  std::vector<Spinner> spinners;
  engine::Ref<engine::SceneObject> helicopter;
  engine::Ref<engine::SceneObject> houseLight;  // off when shadows are off
  bool IsSlowMo = false;
  engine::Ref<Look> look;
  float startSensitivity = 0;  // the look sensitivity when the manager was made (the view now derives its own)
  float slowMoTimer = 20;  // energy, 0 to 20
  engine::Ref<engine::SceneObject> doorToOpen;
  float doorTargetRot = 0;
  engine::Ref<engine::Animator> anim;
  // Driven by the day-night clip, never by code.
  float MyTime = 0;  // hours
  engine::Color ambientColor{0.5f, 0.5f, 0.5f, 1};
  engine::Color treeTint{1, 1, 1, 1};
  engine::Color skyTint{1, 1, 1, 1};
  std::shared_ptr<engine::Material> treeMat, skyMat, spriteMat;
  bool IsDay = true;

  /// Bullet impact at `pos`; with `target_`, also moves the marker there.
  void PlayHit(engine::Vec3 pos, bool target_);
  void PlayBloodPs(engine::Vec3 pos);
  /// Fence debris at `pos`, turned by Euler angles `eulerRot`.
  void PlayFencePs(engine::Vec3 pos, engine::Vec3 eulerRot);
  /// Any of the manager's effects at `pos`.
  void PlayGloabalPs(Ps ps, engine::Vec3 pos);
  void PlayCarSpawn(engine::Vec3 pos) override { PlayGloabalPs(carSpawnPs, pos); }
  /// An explosion at `pos`; a copy when the last one is still showing.
  void PlayExplposionPs(engine::Vec3 pos);
  /// One of the clothing textures for a pedestrian.
  std::shared_ptr<engine::Texture> GetRandomSuit() const;
  /// The HUD's slow-motion button: on or off.
  void SloMoButton();
  /// Slows time, physics, the view and the sound by `scale` (compounding).
  void SLowMo(float scale);
  /// Back to normal speed.
  void NormalMo();
  /// Slow motion for `delay` seconds of game time, unless it is on already.
  void SloMoShort(float scale, float delay);
  /// Ends the town's slow motion, if any: the map, the stunt help and a picture
  /// take the player out of the action (opening or closing), and it goes on at
  /// normal speed after.
  static void EndSlowMotion();
  /// Swings a house door open, or shut.
  void OpenDoor(engine::Ref<engine::SceneObject> door);
  void StartHelicopter();
  void StopHelicopter();
  /// Ambient light, tints, and the sky particles around the player (every 0.1 s).
  void UpdateEnvironment();
  /// Called by the day-night clip at dawn and dusk.
  void SwitchDay();
  /// A creepy sound, or at night now and then a lightning flash with thunder.
  void SpookySounds();

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;
  void OnFrame() override;

 private:
  /// The slow motion's hold on time is taken.
  bool Held() const;
  void UpdateEnergy(float dt);
  void RotateSpinners(float dt);
  void RotateDoor(float dt);
  void MoveHelicopter(float dt);
  void FindLook();
  void PlayClip(const std::shared_ptr<engine::AudioClip>& clip);
  /// The scene's ambient light, sky and sun, from the day-night values.
  void ApplyLighting();
  void PlaceSnow(const engine::Transform* player);

  static constexpr float kSnowHeight = 12;  // the snow's emitter above the player
  float slowScale_ = 1;  // the slow motion's scale as held, compounded
  std::optional<engine::MinMaxColor> snowColor_;  // as authored, before the tint
  engine::Color ambientBefore_;
  bool litTheScene_ = false;
};

}  // namespace game
