/*
 * Each known pointer has a record of where it is, what it hovers over and what it pressed or may
 * drag. Move creates the record, sends enter and exit and advances a drag; Press and Release
 * ignore a pointer that Move has not introduced. Targets are found by climbing from the hovered
 * element to the nearest parent with a fitting handler. Handlers can destroy objects or call back
 * into the router, so elements are kept as Refs and state is updated before events go out.
 */
#include "engine/ui/UiPointerRouter.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {
namespace {

// Events that open an exchange need a live, unlocked handler; the ones that
// close it (up, exit, end-drag) always arrive, so no control stays pressed.
bool Opens(PointerEventType type) {
  return type != PointerEventType::Up && type != PointerEventType::Exit && type != PointerEventType::EndDrag;
}

// If a group is locked while a button is held, the button still gets its Up, but a Click finds no
// handlers here.
std::vector<PointerHandler*> HandlersOn(SceneObject& o, PointerEventType type) {
  std::vector<PointerHandler*> out;
  if (Opens(type) && !CanvasGroup::StateOf(o).interactable) return out;
  for (const auto& c : o.components()) {
    auto* h = dynamic_cast<PointerHandler*>(c.get());
    if (h && c->Alive() && c->isActiveAndEnabled() && h->HandlesPointer(type)) out.push_back(h);
  }
  return out;
}

void Dispatch(PointerHandler& h, PointerEventType type, const PointerEvent& e) {
  switch (type) {
    case PointerEventType::Enter: h.OnPointerEnter(e); break;
    case PointerEventType::Exit: h.OnPointerExit(e); break;
    case PointerEventType::Down: h.OnPointerDown(e); break;
    case PointerEventType::Up: h.OnPointerUp(e); break;
    case PointerEventType::Click: h.OnPointerClick(e); break;
    case PointerEventType::BeginDrag: h.OnBeginDrag(e); break;
    case PointerEventType::Drag: h.OnDrag(e); break;
    case PointerEventType::EndDrag: h.OnEndDrag(e); break;
  }
}

// Innermost first, up to the root; empty for null.
std::vector<Ref<SceneObject>> ChainOf(SceneObject* o) {
  std::vector<Ref<SceneObject>> chain;
  for (Transform* t = o ? &o->transform() : nullptr; t; t = t->parent()) chain.emplace_back(&t->object());
  return chain;
}

bool Contains(const std::vector<Ref<SceneObject>>& chain, const Ref<SceneObject>& o) {
  return std::find(chain.begin(), chain.end(), o) != chain.end();
}

}  // namespace

// An object whose handlers are disabled or locked is passed over and the climb goes on, so a press
// on a plain label can reach the button around it.
SceneObject* FindPointerTarget(SceneObject* from, PointerEventType type) {
  for (Transform* t = from ? &from->transform() : nullptr; t; t = t->parent())
    if (!HandlersOn(t->object(), type).empty()) return &t->object();
  return nullptr;
}

void SendPointerEvent(SceneObject& target, PointerEventType type, const PointerEvent& e) {
  // Handlers may destroy one another: check each before its call.
  std::vector<Ref<Component>> handlers;
  // The handlers are held as component Refs because the raw pointers could dangle once the first
  // call has run.
  for (PointerHandler* h : HandlersOn(target, type)) handlers.emplace_back(dynamic_cast<Component*>(h));
  for (const auto& ref : handlers)
    if (Component* c = ref.Get(); c && c->isActiveAndEnabled()) Dispatch(*dynamic_cast<PointerHandler*>(c), type, e);
}

// Accepting null lets callers pass a Ref's Get() directly.
void UiPointerRouter::Send(SceneObject* target, PointerEventType type, const PointerEvent& e) {
  if (target) SendPointerEvent(*target, type, e);
}

PointerEvent UiPointerRouter::EventOf(int id, const Pointer& p) const {
  return {id, p.button, p.position, p.delta, p.pressPosition, p.clickCount, p.dragging, p.hovered.Get()};
}

std::vector<int> UiPointerRouter::PointerIds() const {
  std::vector<int> ids;
  for (const auto& [id, p] : pointers_) ids.push_back(id);
  return ids;
}

bool UiPointerRouter::IsPressed(int pointerId) const {
  auto it = pointers_.find(pointerId);
  return it != pointers_.end() && it->second.down;
}

SceneObject* UiPointerRouter::Hovered(int pointerId) const {
  auto it = pointers_.find(pointerId);
  return it == pointers_.end() ? nullptr : it->second.hovered.Get();
}

void UiPointerRouter::Move(int pointerId, int button, Vec2 position, int hoverOf) {
  auto [it, isNew] = pointers_.try_emplace(pointerId);
  Pointer& p = it->second;
  p.button = button;
  // A new pointer has no earlier position, so its first delta is zero instead of a jump from the
  // origin.
  p.delta = isNew ? Vec2(0) : position - p.position;
  p.position = position;
  if (hoverOf != 0 && hoverOf != pointerId) {
    // Only the hover is copied: `entered` stays empty, so this pointer sends no enter or exit, not
    // even when removed.
    p.hovered = Hovered(hoverOf);
  } else {
    UpdateHover(pointerId, p, raycast_(position));
  }
  if (p.down) ProcessDrag(pointerId, p);
}

// Exits the elements left behind, innermost first, then enters the new ones.
void UiPointerRouter::UpdateHover(int id, Pointer& p, SceneObject* now) {
  p.hovered = now;
  // Comparing the two chains leaves shared parents alone. Going from button A to button B in one
  // panel exits A and enters B, while the panel gets nothing. An unchanged hover sends no events.
  std::vector<Ref<SceneObject>> chain = ChainOf(now);
  std::vector<Ref<SceneObject>> before = std::move(p.entered);
  p.entered = chain;
  PointerEvent e = EventOf(id, p);
  for (const auto& o : before)
    if (!Contains(chain, o)) Send(o.Get(), PointerEventType::Exit, e);
  for (const auto& o : chain)
    if (!Contains(before, o)) Send(o.Get(), PointerEventType::Enter, e);
}

void UiPointerRouter::Press(int pointerId, int clickCount) {
  auto it = pointers_.find(pointerId);
  // A second press while held is ignored, so the first one's targets and start position stay.
  if (it == pointers_.end() || it->second.down) return;
  Pointer& p = it->second;
  p.down = p.eligibleForClick = true;
  p.dragging = false;
  p.pressPosition = p.position;
  p.delta = Vec2(0);
  p.clickCount = clickCount;
  SceneObject* over = p.hovered.Get();
  SceneObject* downTarget = FindPointerTarget(over, PointerEventType::Down);
  // An element that takes clicks but not Down is still recorded as pressed, since Release compares
  // this object with the click target.
  p.press = downTarget ? downTarget : FindPointerTarget(over, PointerEventType::Click);
  // Looked up apart from the press, so a list around a button can be dragged by pressing the
  // button.
  p.drag = FindPointerTarget(over, PointerEventType::Drag);
  Send(downTarget, PointerEventType::Down, EventOf(pointerId, p));
}

void UiPointerRouter::ProcessDrag(int id, Pointer& p) {
  if (!p.drag) return;
  // The distance is measured from the press, not per step. With a threshold of 10, a press at
  // (100, 100) moved to (106, 100) is 6 away and does nothing; (106, 108) is 10 away and sends
  // BeginDrag, then Drag with delta (0, 8).
  if (!p.dragging && glm::length(p.position - p.pressPosition) >= dragThreshold) {
    p.dragging = true;
    Send(p.drag.Get(), PointerEventType::BeginDrag, EventOf(id, p));
  }
  if (!p.dragging || p.delta == Vec2(0)) return;
  // Dragging something else than what was pressed lets go of the press.
  if (p.press && p.press != p.drag) {
    Send(p.press.Get(), PointerEventType::Up, EventOf(id, p));
    // Cleared so that Release does not send a second Up. When press and drag are the same object
    // the press is kept, and a click is still possible.
    p.press = nullptr;
    p.eligibleForClick = false;
  }
  Send(p.drag.Get(), PointerEventType::Drag, EventOf(id, p));
}

void UiPointerRouter::Release(int pointerId, bool canceled) {
  auto it = pointers_.find(pointerId);
  if (it == pointers_.end() || !it->second.down) return;
  Pointer& p = it->second;
  PointerEvent e = EventOf(pointerId, p);
  Ref<SceneObject> press = p.press, drag = p.drag;
  // Decided before Up is sent, as its handlers may change the scene. The test of `press` keeps a
  // release over nothing from matching null with null.
  bool click = !canceled && p.eligibleForClick && press &&
               press.Get() == FindPointerTarget(p.hovered.Get(), PointerEventType::Click);
  bool dragging = p.dragging;
  // Cleared before the sends, so a handler that releases this pointer again finds it already up.
  // The event was built earlier and still tells whether it was dragging.
  p.down = p.dragging = p.eligibleForClick = false;
  p.press = p.drag = nullptr;
  Send(press.Get(), PointerEventType::Up, e);
  if (click) Send(press.Get(), PointerEventType::Click, e);
  if (dragging) Send(drag.Get(), PointerEventType::EndDrag, e);
}

void UiPointerRouter::Remove(int pointerId) {
  auto it = pointers_.find(pointerId);
  if (it == pointers_.end()) return;
  Release(pointerId, true);
  // Up and EndDrag handlers may have removed the pointer, so the old iterator cannot be reused.
  it = pointers_.find(pointerId);
  if (it == pointers_.end()) return;
  UpdateHover(pointerId, it->second, nullptr);
  // Erasing by id does nothing if an exit handler has already removed the pointer.
  pointers_.erase(pointerId);
}

}  // namespace engine
