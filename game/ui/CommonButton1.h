#pragma once
// A touch button for any UI element: a hover fade, a pressed look, and hover,
// press, held (every frame) and release events. A finger that slides more
// than 100 pixels away, or is lifted without the UI noticing, releases it.
#include <optional>

#include "engine/core/Component.h"
#include "engine/ui/PointerEvent.h"
#include "engine/ui/UiEvent.h"

namespace engine {
class CanvasGroup;
}

namespace game {

class CommonButton1 : public engine::Behaviour, public engine::PointerHandler {
  ENGINE_CLASS(CommonButton1, engine::Behaviour)

 public:
  static constexpr float FadeTime = 0.3f;
  static constexpr float OnHoverAlpha = 0.7f;
  static constexpr float OnClickAlpha = 0.6f;
  static constexpr float kSlideOffDistance = 100;  // pixels

  engine::UiEvent m_OnHover;
  engine::UiEvent m_OnClick;
  engine::UiEvent m_OnlongPress;
  engine::UiEvent m_OnTouchUp;
  engine::Ref<engine::CanvasGroup> m_CanvasGroup;
  bool isDown = false;
  /// The pointer that pressed the button, while it is remembered.
  std::optional<engine::PointerEvent> _pointerEventData;

  void OnPointerEnter(const engine::PointerEvent& e) override;
  void OnPointerExit(const engine::PointerEvent& e) override;
  void OnPointerDown(const engine::PointerEvent& e) override;
  void OnPointerUp(const engine::PointerEvent& e) override;
  bool HandlesPointer(engine::PointerEventType type) const override;

  void OnFrame() override;

 protected:
  void OnCreate() override;
  void OnDisable() override;

 private:
  void Release(int pointerId);
  /// True when the remembered pointer has left the button without a release.
  bool PointerGone() const;
  void StartFade(float target);
  void StepFade(float dt);
  void SetAlpha(float alpha);

  bool fading_ = false;
  float fadeFrom_ = 1;
  float fadeTo_ = 1;
  float fadeTime_ = 0;
};

}  // namespace game
