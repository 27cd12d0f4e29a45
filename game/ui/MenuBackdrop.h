#pragma once
// One of the menu's backdrops: a district of the town loaded beside the menu
// when the backdrop is the one shown (its own camera looks at it).
#include <string>

#include "engine/core/Component.h"

namespace game {

class MenuBackdrop : public engine::Behaviour {
  ENGINE_CLASS(MenuBackdrop, engine::Behaviour)

 public:
  /// The district scene to load additively ("DistrictSouthEast").
  std::string district;

 protected:
  void OnStart() override;
};

}  // namespace game
