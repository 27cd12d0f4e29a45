/*
 * Follows a car in two passes. The physics pass reads heading and up goals from the car, eases the
 * looker object towards them, then places the rig in the looker's frame. The late pass changes the
 * camera's lens and local pose, rolls the anchor and, in first person, overwrites the rig's pose.
 * SetTargets or Initialize has to run first, since they find the components both passes read and
 * create the looker. The shake target is renewed by a timer and only eased towards in the late
 * pass.
 */
#include "game/controls/CameraControl.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/vehicles/DrivingAssist.h"
#include "engine/vehicles/StuntDetector.h"
#include "engine/vehicles/VehicleController.h"
#include "engine/vehicles/VehicleMotor.h"
#include "engine/vehicles/VehiclePhysics.h"
#include "game/controls/VectorSlerp.h"
#include "game/fx/AudioManager.h"

namespace engine {
template <>
struct EnumNames<game::CameraAngle> {
  // The names stand in the order of the enumerator values, Far 0 and FirstPerson 1; keep both
  // lists in step.
  static constexpr bool defined = true;
  static constexpr const char* names[] = {"Far", "FirstPerson"};
};
}  // namespace engine

namespace game {

using engine::Quat;
using engine::Vec3;
namespace math = engine::math;

namespace {
// Field of view (degrees) while boosting, in drift mode, and otherwise.
constexpr float kBoostFov = 80, kDriftFov = 45, kNormalFov = 60;
// The camera pulls back 0.05 per unit of speed, at most 2.
constexpr float kPullBackPerSpeed = 0.05f, kMaxPullBack = 2;

// Limits an interpolation fraction, so a long frame lands on the goal instead of passing it: rate
// 30 over 0.05 s gives 1.5, which becomes 1.
float Clamped(float t) { return std::clamp(t, 0.0f, 1.0f); }
Quat Roll(float degrees) { return math::Euler(0, 0, degrees); }
}  // namespace

ENGINE_REGISTER(CameraControl) {
  using Self = CameraControl;
  type.Field("tr", &Self::tr)
      .Field("cam", &Self::cam)
      .Field("vp", &Self::vp)
      .Field("target", &Self::target)
      .Field("FPVTarget", &Self::FPVTarget)
      .Field("targetBody", &Self::targetBody)
      .Field("height", &Self::height)
      .Field("distance", &Self::distance)
      .Field("iniHeight", &Self::iniHeight)
      .Field("iniDist", &Self::iniDist)
      .Field("xInput", &Self::xInput)
      .Field("yInput", &Self::yInput)
      .Field("lookDir", &Self::lookDir)
      .Field("smoothYRot", &Self::smoothYRot)
      .Field("lookObj", &Self::lookObj)
      .Field("forwardLook", &Self::forwardLook)
      .Field("upLook", &Self::upLook)
      .Field("targetForward", &Self::targetForward)
      .Field("targetUp", &Self::targetUp)
      .Field("stayFlat", &Self::stayFlat)
      .Field("angle", &Self::angle)
      .Field("castMask", &Self::castMask)
      .Field("dejaVuPs", &Self::dejaVuPs)
      .Field("motor", &Self::motor)
      .Field("assist", &Self::assist)
      .Field("stunt", &Self::stunt)
      .Field("camAnchor", &Self::camAnchor)
      .Field("tarZRot", &Self::tarZRot)
      .Field("tarPos", &Self::tarPos)
      .Method("SetTargets", &Self::SetTargets)
      .Method("Initialize", &Self::Initialize)
      .Method("SetInput", &Self::SetInput)
      .Method("SetBumpRotation", &Self::SetBumpRotation);
}

void CameraControl::OnStart() {
  tr = &object();
  cam = object().GetComponentInChildren<engine::Camera>(true);
  Initialize();
  // The timer finds the method by its name, so the string has to match the Method entry registered
  // above. It starts after one second and then runs 20 times a second.
  InvokeRepeating("SetBumpRotation", 1, 0.05f);
}

void CameraControl::OnDestroy() {
  // Initialize creates the looker as an object of its own, so it is destroyed explicitly along
  // with the camera.
  if (lookObj) world().Destroy(lookObj.Get());
}

// A null car clears the motor, assist and stunt references, which ends the boost and drift
// effects, and the empty target halts the chase in OnPhysicsStep.
void CameraControl::SetTargets(Ref<engine::SceneObject> car, Ref<engine::SceneObject> fpv) {
  target = car;
  FPVTarget = fpv;
  motor = car ? car->GetComponentInChildren<engine::VehicleMotor>(true) : nullptr;
  assist = car ? car->GetComponent<engine::DrivingAssist>() : nullptr;
  stunt = car ? car->GetComponent<engine::StuntDetector>() : nullptr;
  Initialize();
}

void CameraControl::Initialize() {
  // Starting again from the authored values lets this run repeatedly without adding up: iniDist 6
  // and a car distance of 1 give 7 after every call.
  height = iniHeight;
  distance = iniDist;
  if (!lookObj) lookObj = world().CreateObject("Camera Looker");
  if (!target) return;
  vp = target->GetComponent<engine::VehicleController>();
  if (vp) {
    distance += vp->cameraDistance;
    height += vp->cameraHeight;
  }
  // Goals and smoothed vectors both jump to the car's present axes, so a new car does not begin
  // with a long swing from the old heading.
  forwardLook = targetForward = target->transform().forward();
  upLook = targetUp = target->transform().up();
  // The vehicle's own body is preferred; a target without a vehicle, or a vehicle without a body,
  // falls back to the body on the target object.
  targetBody = vp && vp->rigidBody ? vp->rigidBody.Get() : target->GetComponent<engine::RigidBody>();
}

void CameraControl::SetInput(float x, float y) {
  xInput = x;
  yInput = y;
}

void CameraControl::SetBumpRotation() {
  tarZRot = static_cast<float>(engine::Random::Int(-1, 0));
  // Dividing the unit circle by 20 keeps the shake within 0.05 units of the centre, and z stays 0
  // so it does not move along the view.
  engine::Vec2 c = engine::Random::InsideUnitCircle() / 20.0f;
  tarPos = Vec3(c.x, c.y, 0);
}

bool CameraControl::DriftMode() const { return stunt && stunt->driftMode; }

Vec3 CameraControl::CandidateOffset(Vec3 d, float speed) const {
  // The pull-back reaches its cap at speed 40. With distance 6, height 2, speed 20 and d = (0, 0,
  // 1), it is 1 and the offset is (0, 2, -7).
  float pullBack = std::min(speed * kPullBackPerSpeed, kMaxPullBack);
  return -d * distance - d * pullBack + Vec3(0, height, 0);
}

// --- Chase, every physics step ---

void CameraControl::OnPhysicsStep() {
  // First person is left to OnLateFrame. Without a body there is no speed or turn rate to work
  // with.
  if (angle != CameraAngle::Far || !target || !targetBody || !lookObj) return;
  const float k = engine::VehiclePhysics::StepFactor();
  // This has to come before the smoothing, because UpGoal casts its ray along the new targetUp.
  PullTargets();

  bool looking = xInput != 0 || yInput != 0;
  // Without input the goal is straight ahead, which also avoids normalizing a zero vector. Input
  // (0, -1) gives (0, 0, -1): the rig moves ahead of the car and looks back at it.
  Vec3 goal = looking ? math::Normalized(Vec3(xInput, 0, yInput)) : Vec3(0, 0, 1);
  lookDir = SlerpDirection(lookDir, goal, 0.1f * k);
  smoothYRot = math::Lerp(smoothYRot, targetBody->angularVelocity.y, 0.02f * k);

  upLook = math::Lerp(upLook, UpGoal(), 0.05f * k);
  forwardLook = math::Lerp(forwardLook, targetForward, 0.05f * k);
  lookObj->transform().SetPositionAndRotation(target->transform().position(), math::LookRotation(forwardLook, upLook));

  // Turning tilts the view sideways, into the turn.
  Vec3 sway = Vec3(std::sin(smoothYRot), 0, std::cos(smoothYRot)) * std::abs(smoothYRot) * 0.2f;
  // With smoothYRot 0.5 the sway is about (0.05, 0, 0.09), turning (0, 0, 1) into (-0.05, 0,
  // 0.91). Normalizing restores unit length, which CandidateOffset needs to keep its distance.
  PlaceRig(math::Normalized(lookDir - sway));
}

void CameraControl::PullTargets() {
  engine::Quat ground = vp ? vp->GroundFrame() : target->transform().rotation() * math::Euler(-90, 0, 0);
  // With all wheels off the ground the last heading is kept, so the camera does not follow a spin
  // in the air. The up goal is still refreshed.
  if (!vp || vp->GroundedWheelCount() > 0) {
    targetForward = ground * Vec3(0, 1, 0);
    if (stayFlat) targetForward.y = 0;
  }
  targetUp = stayFlat ? engine::VehiclePhysics::WorldUp() : ground * Vec3(0, 0, 1);
}

Vec3 CameraControl::UpGoal() const {
  auto hit = engine::Physics::RayCast(target->transform().position(), -targetUp, 1, static_cast<unsigned>(castMask),
                                      engine::QueryTriggers::Ignore);
  // For unit vectors a dot product above 0.5 means less than 60 degrees apart, so the camera leans
  // with a slope but ignores a surface as steep as a wall.
  if (hit && !stayFlat && glm::dot(hit->normal, targetUp) > 0.5f) return hit->normal;
  return targetUp;
}

void CameraControl::PlaceRig(Vec3 d) {
  Vec3 carPos = target->transform().position();
  const engine::Transform& looker = lookObj->transform();
  // The looker stands at the car's position, so this turns the offset into a world point relative
  // to the car.
  Vec3 candidate = looker.TransformPoint(CandidateOffset(d, glm::length(targetBody->velocity)));
  Vec3 place = candidate;
  if (auto wall = engine::Physics::LineCast(carPos, candidate, static_cast<unsigned>(castMask),
                                            engine::QueryTriggers::Ignore)) {
    float nearClip = cam ? cam->nearClipPlane : 0.3f;
    // Stepping back from the wall by more than the near clip distance keeps the near plane from
    // cutting into it; a near clip of 0.3 gives 0.6 units.
    place = wall->point + math::Normalized(carPos - candidate) * (nearClip + 0.3f);
  }
  transform().SetPositionAndRotation(place, math::LookRotation(looker.TransformDirection(d), looker.up()));
}

// --- Effects, after every frame's updates ---

void CameraControl::OnLateFrame() {
  const float dt = engine::Time::deltaTime();
  if (motor) ScreenEffects(dt);
  DriftRoll(dt);
  // Done last in the late pass, so the viewpoint is copied after the frame's updates have moved
  // it.
  if (angle == CameraAngle::FirstPerson && FPVTarget)
    transform().SetPositionAndRotation(FPVTarget->transform().position(), FPVTarget->transform().rotation());
}

void CameraControl::ScreenEffects(float dt) {
  if (!cam) return;
  engine::Transform& view = cam->transform();
  const bool boosting = motor->IsBoosting();
  const bool drift = DriftMode();
  // Boost wins over drift. Entering drift alone is quick: in a 0.02 s frame the fraction is 0.24,
  // taking 60 degrees to 56.4, while the other changes use 0.04.
  float fov = boosting ? kBoostFov : drift ? kDriftFov : kNormalFov;
  float fovRate = !boosting && drift ? 12.0f : 2.0f;
  cam->fieldOfView = math::Lerp(cam->fieldOfView, fov, Clamped(fovRate * dt));
  // Outside a boost the goal is zero, so leftover shake fades away instead of staying as an
  // offset.
  view.SetLocalPosition(math::Lerp(view.localPosition(), boosting ? tarPos : Vec3(0), Clamped(20 * dt)));
  Quat roll = boosting || drift ? Roll(tarZRot) : math::Identity();
  view.SetLocalRotation(math::Slerp(view.localRotation(), roll, Clamped(30 * dt)));
}

void CameraControl::DriftRoll(float dt) {
  const bool drift = DriftMode();
  if (camAnchor) {
    engine::Transform& anchor = camAnchor->transform();
    float yawRate = assist && assist->rigidBody ? assist->rigidBody->angularVelocity.y : 0.0f;
    // A yaw rate of 2 rolls the anchor to -10 degrees. Without an assist or its body the rate is 0
    // and the anchor stays level.
    Quat goal = drift ? Roll(-5 * yawRate) : math::Identity();
    anchor.SetLocalRotation(math::Slerp(anchor.localRotation(), goal, Clamped((drift ? 2.0f : 3.0f) * dt)));
  }
  DriftMusic(drift);
}

void CameraControl::DriftMusic(bool on) {
  engine::AudioSource* music = AudioManager::Instance ? AudioManager::Instance->driftMusic.Get() : nullptr;
  // The playing state serves as the memory of the last switch, so this can be called every frame
  // and acts only on a change. Without a music source the particle object is not switched either.
  if (!music || music->isPlaying() == on) return;
  if (on)
    music->Play();
  else
    music->Stop();
  if (dejaVuPs) dejaVuPs->SetActive(on);
}

}  // namespace game
