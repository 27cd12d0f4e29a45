#pragma once
// The full-body character the selfie camera sees: it wears a random hat,
// keeps its head turned to the camera and its right arm stretched to the
// phone, and walks with the stick.
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Animator;
class SceneObject;
}  // namespace engine

namespace game {

class Selfie : public engine::Behaviour {
  ENGINE_CLASS(Selfie, engine::Behaviour)

 public:
  using ObjectRef = engine::Ref<engine::SceneObject>;

  engine::Ref<engine::Animator> anim;
  ObjectRef rightArm, head, handTarget, headTargetCam;
  std::vector<ObjectRef> headware;  // hats, all off in the template

  /// Puts on one of the hats, chosen at random.
  void WearRandomHat();

 protected:
  void OnStart() override;
  void OnLateFrame() override;
};

}  // namespace game
