/*
 * Each lifecycle override passes its name to Note, which appends it behind the probe's label to a
 * list owned by the test, so probes sharing a list show their relative order.
 */
#pragma once
// A behaviour that records its lifecycle calls, for the core tests.
#include <string>
#include <vector>

#include "engine/core/World.h"

namespace engine::test {

class Probe : public Behaviour {
  ENGINE_CLASS(Probe, Behaviour)

 public:
  // Null until a test sets it, and calls made before then go unrecorded. The list must outlive the
  // probe, since OnDestroy writes to it too.
  std::vector<std::string>* journal = nullptr;
  std::string label = "probe";
  float speed = 1;
  int hits = 0;
  Ref<SceneObject> target;
  Ref<Probe> buddy;
  std::vector<Ref<SceneObject>> targets;

  void Hit() { ++hits; Note("Hit"); }
  void Tick() { Note("Tick"); }
  int Add(int a, int b) { return a + b; }
  void Note(const std::string& what) {
    if (journal) journal->push_back(label + "." + what);
  }

  void OnCreate() override { Note("OnCreate"); }
  void OnEnable() override { Note("OnEnable"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnStart() override { Note("OnStart"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void OnFrame() override { Note("OnFrame"); }
  void OnLateFrame() override { Note("OnLateFrame"); }
  void OnPhysicsStep() override { Note("OnPhysicsStep"); }
};

}  // namespace engine::test
