#pragma once
// An on-screen button of the joystick kit: held down by a finger, it holds
// the virtual button of its name (the on-foot controls' "Jump").
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/PointerEvent.h"

namespace game {

class TouchButton : public engine::Behaviour, public engine::PointerHandler {
  ENGINE_CLASS(TouchButton, engine::Behaviour)

 public:
  std::string buttonName = "Jump";

  void OnPointerDown(const engine::PointerEvent& e) override;
  void OnPointerUp(const engine::PointerEvent& e) override;

 protected:
  void OnCreate() override;
  void OnDisable() override;

 private:
  int pointer_ = 0;
  bool held_ = false;
};

}  // namespace game
