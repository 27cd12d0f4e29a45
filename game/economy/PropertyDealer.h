#pragma once
// A property for sale in the street: its dealer stands in front of a lock
// object that blocks the property until the player buys it. A bought
// property's dealer leaves the town before its first frame.
#include <string>

#include "engine/core/Component.h"

namespace engine {
class SceneObject;
}  // namespace engine

namespace game {

class PropertyDealer : public engine::Behaviour {
  ENGINE_CLASS(PropertyDealer, engine::Behaviour)

 public:
  int propertyId = 0;  // a designer's label; the shop saves dealers by their place in its list
  int price = 2000;
  engine::Ref<engine::SceneObject> lockObject;
  engine::Ref<engine::SceneObject> particlePos;  // where the purchase effect plays
  bool bought = false;

  /// Opens the property: the lock goes, the till rings, the effect plays and the dealer leaves.
  void UnlockProperty();
  /// The offer while the dealer is in view ("购买房产", then "11000$" under it), and the word after a sale.
  std::string OfferText() const;
  std::string SoldText() const;

 protected:
  void OnStart() override;
};

}  // namespace game
