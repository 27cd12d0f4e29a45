#pragma once
// Pointer events of the UI (fingers and mouse buttons) and the interface of
// the components that take them.
//
// A component takes pointer events by also deriving from PointerHandler.
// Each event goes to the handlers of the element under the pointer or, when
// that element has none that take this kind of event, of its nearest parent
// that does. Down, Up and Click go to the element pressed, wherever the
// pointer is when it is lifted; drags go to the element the drag began on.
#include "engine/core/Math.h"

namespace engine {

class SceneObject;

enum class PointerEventType { Enter, Exit, Down, Up, Click, BeginDrag, Drag, EndDrag };

struct PointerEvent {
  /// A finger's id (0 and up), or -1, -2, -3 for the left, right and middle mouse buttons.
  int pointerId = -1;
  /// 0 for touches and the left mouse button, 1 right, 2 middle.
  int button = 0;
  Vec2 position{0};       ///< screen pixels, origin at the bottom-left
  Vec2 delta{0};          ///< movement since the previous frame
  Vec2 pressPosition{0};  ///< where the pointer went down
  int clickCount = 0;     ///< 2 for a double click or tap
  bool dragging = false;
  /// The element under the pointer now (null over nothing).
  SceneObject* hovered = nullptr;

  /// Touches and the left mouse button; game buttons ignore the others.
  bool IsPrimary() const { return button == 0; }
};

class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  virtual void OnPointerEnter(const PointerEvent&) {}
  virtual void OnPointerExit(const PointerEvent&) {}
  virtual void OnPointerDown(const PointerEvent&) {}
  virtual void OnPointerUp(const PointerEvent&) {}
  virtual void OnPointerClick(const PointerEvent&) {}
  virtual void OnBeginDrag(const PointerEvent&) {}
  virtual void OnDrag(const PointerEvent&) {}
  virtual void OnEndDrag(const PointerEvent&) {}
  /// The kinds of event this handler takes; the others pass to its parents.
  virtual bool HandlesPointer(PointerEventType) const { return true; }
};

}  // namespace engine
