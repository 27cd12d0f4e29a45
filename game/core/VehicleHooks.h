#pragma once
// What the game adds to every vehicle, beside the vehicle package's root on
// the same object: the horn now and then (and on the H key in the car
// driven), the visibility proxy for distance culling, fences knocked down and
// trees felled by driving into them, the marker's finish line, the
// boost-forever cheat, the stunt score shown on the HUD, and the skid smoke
// of the effects manager for the tyre marks.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class AudioClip;
class AudioSource;
class Collider;
class VehicleController;
}  // namespace engine

namespace game {

class VehicleHooks : public engine::Behaviour {
  ENGINE_CLASS(VehicleHooks, engine::Behaviour)

 public:
  /// Speed above which the vehicle fells a tree.
  static constexpr float kTreeBreakSpeed = 25;
  /// The garage id of the cart, whose proxy says so.
  static constexpr int kCartId = 36;

  /// Give the vehicle a visibility proxy at start.
  bool Cull = false;
  /// The vehicle's index in GameManager.garageCars.
  int id = 0;
  /// The key that sounds the horn of the car driven.
  std::string hornKey = "h";

  /// Plays a horn and schedules the next one 5 to 19 s later.
  void Honk();
  /// Makes the vehicle's copy of the world manager's culler cube.
  void MakeCuller();
  /// The stunt score as the HUD shows it: "分数: " and the whole total with group separators.
  static std::string ScoreText(float total);

  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnStart() override;
  void OnFrame() override;
  void OnPhysicsStep() override;

 private:
  engine::VehicleController* Root();
  engine::AudioSource* CrashSource();
  bool IsDriven() const;
  void PlayRandom(const std::vector<std::shared_ptr<engine::AudioClip>>& clips);
  void ReportScores();

  engine::Ref<engine::VehicleController> root_;
};

}  // namespace game
