#include "engine/ui/UiEventSystem.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/UiRaycaster.h"
#include "engine/ui/UiTraversal.h"

namespace engine {
namespace {

// Two presses this close in time on one element make a double click.
constexpr double kDoubleClickSeconds = 0.3;
constexpr int kMouseButtons = 3;

// A local static exists from its first use on. The pointers are not owned: the constructor adds
// one and the destructor takes it out.
std::vector<UiEventSystem*>& Systems() {
  static std::vector<UiEventSystem*> systems;
  return systems;
}

// Buttons 0, 1 and 2 give -1, -2 and -3. None is 0, which Move reads as "no hoverOf".
int MousePointerId(int button) { return -1 - button; }

}  // namespace

UiEventSystem::UiEventSystem(World& world)
    : world_(world), router_([&world](Vec2 p) -> SceneObject* {
        Graphic* g = UiRaycaster::Raycast(world, p);
        return g ? &g->object() : nullptr;
      }) {
  world_.AddSystem(this);
  Systems().push_back(this);
  mouseStart_ = Input::MousePosition();
}

UiEventSystem::~UiEventSystem() {
  world_.RemoveSystem(this);
  std::erase(Systems(), this);
}

UiEventSystem* UiEventSystem::Current() {
  if (!World::HasCurrent()) return nullptr;
  for (UiEventSystem* s : Systems())
    if (&s->world_ == &World::Current()) return s;
  return nullptr;
}

void UiEventSystem::BeginFrame(float) {
  for (Canvas* c : UiRootCanvases(world_)) c->FitToScreen();
  ProcessTouches();
  if (processMouse) ProcessMouse();
  ProcessTyping();
}

bool UiEventSystem::IsPointerOverUi(int pointerId) const { return router_.Hovered(pointerId) != nullptr; }

// A press away from the field being edited ends its editing.
void UiEventSystem::Press(int pointerId, int clickCount) {
  // Runs before the router's press, so the old field has ended its editing when the new element's
  // down handlers run.
  InputField* field = InputField::Editing();
  SceneObject* over = router_.Hovered(pointerId);
  if (field && (!over || !over->transform().IsChildOf(field->transform()))) field->DeactivateInputField();
  router_.Press(pointerId, clickCount);
}

void UiEventSystem::ProcessTouches() {
  std::vector<int> seen;
  for (const Touch& touch : Input::Touches()) {
    int id = touch.fingerId;
    // The mouse's look drag: the mouse itself is already the pointer of its
    // click, and one click must not press a button twice.
    if (id == kMouseTouchId) continue;
    seen.push_back(id);
    bool known = std::find(touchIds_.begin(), touchIds_.end(), id) != touchIds_.end();
    router_.Move(id, 0, touch.position);
    if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) {
      router_.Release(id, touch.phase == TouchPhase::Canceled);
      // Remove sends the exits after the release. Dropping the id from `seen` makes a later touch
      // with the same id count as new.
      router_.Remove(id);
      seen.pop_back();
    } else if (!known || touch.phase == TouchPhase::Began) {
      Press(id, touch.tapCount);
    }
  }
  // Fingers that vanished without an end (input was reset) let go quietly.
  for (int id : touchIds_)
    if (std::find(seen.begin(), seen.end(), id) == seen.end()) router_.Remove(id);
  touchIds_ = std::move(seen);
}

// Counts presses in a row on one element, per button. Presses at 1.0, 1.25 and 1.5 s give 1, 2 and
// 3, as each gap is 0.25 s; one at 1.9 s gives 1 again.
int UiEventSystem::MouseClickCount(int button) {
  double now = world_.clock().unscaledTime;
  SceneObject* over = router_.Hovered(MousePointerId(0));
  bool again = now - lastClickTime_[button] <= kDoubleClickSeconds && lastClickObject_[button].Get() == over;
  clickCount_[button] = again ? clickCount_[button] + 1 : 1;
  lastClickTime_[button] = now;
  lastClickObject_[button] = over;
  return clickCount_[button];
}

void UiEventSystem::ProcessMouse() {
  if (Input::CursorLocked()) {
    // The game holds the pointer for looking: it is over nothing and presses nothing.
    for (int b = 0; b < kMouseButtons; ++b) router_.Remove(MousePointerId(b));
    return;
  }
  Vec2 position = Input::MousePosition();
  // Until the first movement or press no mouse pointer is created; after that the flag stays set.
  if (!mouseSeen_) {
    bool pressed = false;
    for (int b = 0; b < kMouseButtons; ++b) pressed = pressed || Input::GetMouseButton(b);
    if (position == mouseStart_ && !pressed) return;
    mouseSeen_ = true;
  }
  for (int b = 0; b < kMouseButtons; ++b) {
    int id = MousePointerId(b);
    // Button 0 must come first: it does the raycast, and the others copy its hover.
    router_.Move(id, b, position, MousePointerId(0));
    // Down is handled before up, so a press and release within one frame still reach the router in
    // order.
    if (Input::GetMouseButtonDown(b)) Press(id, MouseClickCount(b));
    if (Input::GetMouseButtonUp(b)) router_.Release(id);
  }
}

void UiEventSystem::ProcessTyping() {
  std::string typed = TextInput::Take();
  InputField* field = InputField::Editing();
  if (!field || &field->world() != &world_) return;
  if (Input::GetKeyDown(Key::Backspace)) typed += '\b';
  // The window hands Return over both as text and as a key: one press ends
  // one edit, or a field that starts again at once (the cheat entry) would
  // take an empty second entry in the same frame.
  if (Input::GetKeyDown(Key::Return) && typed.find('\n') == std::string::npos) typed += '\n';
  if (Input::GetKeyDown(Key::Escape)) typed += '\x1b';
  field->ProcessTyping(typed);
}

}  // namespace engine
