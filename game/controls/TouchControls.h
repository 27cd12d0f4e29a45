#pragma once
// A generic on-screen hold button (the HUD's fire area): pressed while a
// pointer is down on it. A finger that slides off keeps it pressed until it
// is lifted. On the desktop a key or mouse button can hold it as well.
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/PointerEvent.h"

namespace game {

class TouchControls : public engine::Behaviour, public engine::PointerHandler {
  ENGINE_CLASS(TouchControls, engine::Behaviour)

 public:
  bool pressed = false;
  bool recoil = false;  // authoring only; nothing reads it
  /// A key that also holds the control ("mouse0", "space", ...); empty for none.
  std::string key;

  /// Whether the control is held now.
  bool active() const { return pressed; }

  void OnPointerDown(const engine::PointerEvent& e) override;
  void OnPointerUp(const engine::PointerEvent& e) override;

 protected:
  void OnFrame() override;
  void OnDisable() override;

 private:
  bool pointerDown_ = false;
};

}  // namespace game
