#pragma once
// The property button's label: while a yard's dealer is in view it reads his
// offer with the price ("购买房产", then "11000$" under it), else the button's own word.
#include <string>

#include "engine/core/Component.h"

namespace engine {
class Text;
}  // namespace engine

namespace game {

class DealerOffer : public engine::Behaviour {
  ENGINE_CLASS(DealerOffer, engine::Behaviour)

 public:
  std::string plain = "购买房产";
  engine::Ref<engine::Text> label;  // its own when not set

  void OnFrame() override;

 protected:
  void OnCreate() override;
};

}  // namespace game
