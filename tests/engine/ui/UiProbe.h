#pragma once
// Components that record what the UI does to them, for the UI tests.
#include <set>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/ui/PointerEvent.h"

namespace engine::test {

/// Writes "label.Event" for each pointer event it takes.
class PointerProbe : public Behaviour, public PointerHandler {
  ENGINE_CLASS(PointerProbe, Behaviour)

 public:
  std::vector<std::string>* journal = nullptr;
  std::string label = "probe";
  /// Empty: takes every kind of event.
  std::set<PointerEventType> takes;
  std::vector<PointerEvent> events;

  void OnPointerEnter(const PointerEvent& e) override { Note("Enter", e); }
  void OnPointerExit(const PointerEvent& e) override { Note("Exit", e); }
  void OnPointerDown(const PointerEvent& e) override { Note("Down", e); }
  void OnPointerUp(const PointerEvent& e) override { Note("Up", e); }
  void OnPointerClick(const PointerEvent& e) override { Note("Click", e); }
  void OnBeginDrag(const PointerEvent& e) override { Note("BeginDrag", e); }
  void OnDrag(const PointerEvent& e) override { Note("Drag", e); }
  void OnEndDrag(const PointerEvent& e) override { Note("EndDrag", e); }
  bool HandlesPointer(PointerEventType type) const override { return takes.empty() || takes.contains(type); }

 private:
  void Note(const char* what, const PointerEvent& e) {
    events.push_back(e);
    if (journal) journal->push_back(label + "." + what);
  }
};

/// A menu with registered methods for UI bindings.
class MenuProbe : public Behaviour {
  ENGINE_CLASS(MenuProbe, Behaviour)

 public:
  std::vector<std::string> calls;
  void Play(int level) { calls.push_back("Play(" + std::to_string(level) + ")"); }
  void SetVolume(float v) { calls.push_back("SetVolume(" + std::to_string(v) + ")"); }
  void SetName(std::string name) { calls.push_back("SetName(" + name + ")"); }
  void Quit() { calls.push_back("Quit"); }
  void Move(float, float) {}
  void SelfDestruct() { world().DestroyImmediate(&object()); }
};

}  // namespace engine::test
