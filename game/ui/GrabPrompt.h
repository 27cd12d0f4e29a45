#pragma once
// The grab button's words: "grab" while the hands are free, "throw" while
// something is held (the same button then lets go of it). Sits on the button.
#include <string>

#include "engine/core/Component.h"

namespace engine {
class Text;
}  // namespace engine

namespace game {

class GrabPrompt : public engine::Behaviour {
  ENGINE_CLASS(GrabPrompt, engine::Behaviour)

 public:
  engine::Ref<engine::Text> label;
  std::string grabText = "抓取 F";
  std::string throwText = "扔出 F";

 protected:
  void OnFrame() override;
};

}  // namespace game
