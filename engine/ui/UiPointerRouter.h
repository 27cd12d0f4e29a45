#pragma once
// Turns the presses, moves and releases of each pointer into pointer events
// for the elements under it: enter and exit as it comes and goes over an
// element and its parents, down and up to the element pressed, click when
// it is released over the element it pressed, and begin-drag, drag and
// end-drag once it has moved `dragThreshold` pixels while held.
#include <functional>
#include <map>
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/PointerEvent.h"

namespace engine {

class SceneObject;

class UiPointerRouter {
 public:
  /// The element under a screen point, or null.
  using Raycast = std::function<SceneObject*(Vec2)>;
  explicit UiPointerRouter(Raycast raycast) : raycast_(std::move(raycast)) {}

  float dragThreshold = 10;

  /// The pointer is at `position` this frame (enter and exit follow it, or
  /// follow the primary mouse pointer when `hoverOf` names it).
  void Move(int pointerId, int button, Vec2 position, int hoverOf = 0);
  void Press(int pointerId, int clickCount);
  void Release(int pointerId, bool canceled = false);
  /// The pointer is gone (a lifted finger): it exits everything.
  void Remove(int pointerId);
  bool IsPressed(int pointerId) const;
  /// The element under the pointer, or null (also for unknown pointers).
  SceneObject* Hovered(int pointerId) const;
  std::vector<int> PointerIds() const;

 private:
  struct Pointer {
    int button = 0;
    Vec2 position{0}, delta{0}, pressPosition{0};
    int clickCount = 0;
    bool down = false, dragging = false, eligibleForClick = false;
    Ref<SceneObject> hovered, press, drag;
    std::vector<Ref<SceneObject>> entered;  // the hovered element and its parents
  };

  PointerEvent EventOf(int id, const Pointer& p) const;
  void UpdateHover(int id, Pointer& p, SceneObject* now);
  void ProcessDrag(int id, Pointer& p);
  void Send(SceneObject* target, PointerEventType type, const PointerEvent& e);

  Raycast raycast_;
  std::map<int, Pointer> pointers_;
};

/// The object whose handlers take `type` for a pointer over `from`: `from`
/// or its nearest parent with an enabled handler for it, or null.
SceneObject* FindPointerTarget(SceneObject* from, PointerEventType type);
/// Calls the handlers on `target` (none of its parents) that take `type`.
void SendPointerEvent(SceneObject& target, PointerEventType type, const PointerEvent& e);

}  // namespace engine
