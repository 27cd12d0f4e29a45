#pragma once
// The record on each display weapon of the gun shop: what it costs and
// whether the player owns the weapon it stands for.
#include "engine/core/Component.h"

namespace game {

class GunId : public engine::Component {
  ENGINE_CLASS(GunId, engine::Component)

 public:
  int id = 0;  // a designer's label; the shop goes by the weapon's place in its list
  int price = 100;
  bool bought = true;  // display weapons of weapons for sale are placed unbought
};

}  // namespace game
