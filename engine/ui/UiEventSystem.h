#pragma once
// Feeds the player's touches, mouse and typing to the UI of one world. It
// runs at the start of each frame, before any game code, so that the
// handlers and bound methods of this frame's taps run before OnFrame and the
// game sees which fingers are over the UI (IsPointerOverUi) in the same
// frame. It reads engine::Input, so it must be added to the world after the
// system that calls Input::BeginFrame. The game makes one per world.
//
// Fingers are pointers with their finger ids; the mouse buttons are
// pointers -1 (left), -2 (right) and -3 (middle), and only the left one
// makes elements enter and exit. The mouse counts once it has moved or been
// pressed, so a headless run never hovers over the screen's corner. The touch
// a window makes of the mouse's look drag is left out (the mouse is already
// the pointer), and a pointer held for mouse look is no pointer at all.
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/WorldSystem.h"
#include "engine/ui/UiPointerRouter.h"

namespace engine {

class World;

class UiEventSystem : public WorldSystem {
 public:
  explicit UiEventSystem(World& world);
  ~UiEventSystem() override;
  UiEventSystem(const UiEventSystem&) = delete;
  UiEventSystem& operator=(const UiEventSystem&) = delete;

  void BeginFrame(float unscaledDelta) override;

  bool processMouse = true;
  void SetDragThreshold(float pixels) { router_.dragThreshold = pixels; }

  /// Whether a finger (by id) or the mouse (-1) is over an element that catches pointers.
  bool IsPointerOverUi(int pointerId = -1) const;
  /// The system of the current world, or null.
  static UiEventSystem* Current();

 private:
  void ProcessTouches();
  void ProcessMouse();
  void ProcessTyping();
  void Press(int pointerId, int clickCount);
  int MouseClickCount(int button);

  World& world_;
  UiPointerRouter router_;
  std::vector<int> touchIds_;
  bool mouseSeen_ = false;
  Vec2 mouseStart_{0};
  double lastClickTime_[3] = {-1e9, -1e9, -1e9};
  Ref<SceneObject> lastClickObject_[3];
  int clickCount_[3] = {0, 0, 0};
};

}  // namespace engine
