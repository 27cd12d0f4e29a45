#pragma once
// One of the menu's backdrops: districts of the town loaded beside the menu
// when this backdrop is the one shown, seen through its own camera (a child
// tagged MainCamera), with the menu's characters turned to face that camera.
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class SceneObject;
}

namespace game {

class MenuBackdrop : public engine::Behaviour {
  ENGINE_CLASS(MenuBackdrop, engine::Behaviour)

 public:
  /// District scenes to load additively ("DistrictSouthEast").
  std::vector<std::string> districts;
  /// Objects turned about the vertical to face this backdrop's camera.
  std::vector<engine::Ref<engine::SceneObject>> faceCamera;

 protected:
  void OnStart() override;

 private:
  void TurnTowards(engine::Vec3 eye);
};

}  // namespace game
