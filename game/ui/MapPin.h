#pragma once
// A place marked on the full-screen map: a child of the map picture standing
// at a world point, or on a thing that moves (the helicopter), on the car the
// player last drove or stood at, or on the guide's next place. Its icon keeps
// one size on screen at every zoom, and it hides while what it marks is not
// there (no car yet, a yard already bought, no place being guided to).
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class SceneObject;
}

namespace game {

class PropertyDealer;

class MapPin : public engine::Behaviour {
  ENGINE_CLASS(MapPin, engine::Behaviour)

 public:
  engine::Vec3 place{0};       ///< where it stands when it follows nothing
  std::string followPath;      ///< a scene object that moves, by path
  bool followCar = false;      ///< the vehicle the player last drove or stood at
  bool followGoal = false;     ///< the guide's next place, while the arrow shows it
  std::string forSalePath;     ///< a yard's dealer: shown while the yard is for sale

  /// Places the pin on the picture and shows or hides its icon.
  void Refresh();
  /// Where the pin stands now, if what it marks is there.
  bool Where(engine::Vec3& out);

 protected:
  void OnEnable() override;
  void OnLateFrame() override;

 private:
  engine::SceneObject* Found(const std::string& path, engine::Ref<engine::SceneObject>& cache);
  void ShowIcon(bool show);

  engine::Ref<engine::SceneObject> followed_, dealer_;
};

}  // namespace game
