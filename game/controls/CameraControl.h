#pragma once
// The chase camera of the car the player drives. A looker object follows the
// car's heading and the ground under it, smoothed; the rig sits behind and
// above the car in that frame, pulls back with speed, swings round when the
// player looks back and stays in front of walls. In the first-person angle
// it sits at the car's viewpoint instead. It also runs the boost and drift
// screen effects (field of view, shake, roll) and the drift music.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Camera;
class DrivingAssist;
class RigidBody;
class SceneObject;
class StuntDetector;
class Transform;
class VehicleController;
class VehicleMotor;
}  // namespace engine

namespace game {

enum class CameraAngle { Far = 0, FirstPerson = 1 };

class CameraControl : public engine::Behaviour {
  ENGINE_CLASS(CameraControl, engine::Behaviour)

 public:
  using Vec3 = engine::Vec3;
  template <class T>
  using Ref = engine::Ref<T>;

  Ref<engine::SceneObject> tr;
  Ref<engine::Camera> cam;
  Ref<engine::VehicleController> vp;
  Ref<engine::SceneObject> target;
  Ref<engine::SceneObject> FPVTarget;
  Ref<engine::RigidBody> targetBody;
  float height = 0, distance = 0;
  float iniHeight = 2, iniDist = 6;
  float xInput = 0, yInput = 0;
  Vec3 lookDir{0, 0, 1};
  float smoothYRot = 0;
  Ref<engine::SceneObject> lookObj;
  Vec3 forwardLook{0, 0, 1}, upLook{0, 1, 0};
  Vec3 targetForward{0, 0, 1}, targetUp{0, 1, 0};
  bool stayFlat = false;
  CameraAngle angle = CameraAngle::Far;
  int castMask = -5;  // all but "Ignore Raycast"
  Ref<engine::SceneObject> dejaVuPs;
  Ref<engine::VehicleMotor> motor;
  Ref<engine::DrivingAssist> assist;
  Ref<engine::StuntDetector> stunt;
  Ref<engine::SceneObject> camAnchor;
  float tarZRot = 0;
  Vec3 tarPos{0};

  /// Follows `car`, with `fpv` as its first-person viewpoint.
  void SetTargets(Ref<engine::SceneObject> car, Ref<engine::SceneObject> fpv);
  /// Working height and distance from the authored ones plus the car's own, and the looker.
  void Initialize();
  void SetInput(float x, float y);
  /// A new shake target.
  void SetBumpRotation();

  /// Where the rig goes in the looker's frame for the view direction `d` at `speed`.
  Vec3 CandidateOffset(Vec3 d, float speed) const;
  /// True while the car's stunt detector is in drift mode.
  bool DriftMode() const;

 protected:
  void OnStart() override;
  void OnDestroy() override;
  void OnPhysicsStep() override;
  void OnLateFrame() override;

 private:
  void PullTargets();
  Vec3 UpGoal() const;
  void PlaceRig(Vec3 d);
  void ScreenEffects(float dt);
  void DriftRoll(float dt);
  void DriftMusic(bool on);
};

}  // namespace game
