#pragma once
// Components for the content tests: a behaviour with a field of every kind a
// content file sets, which notes its lifecycle calls, and a small asset type.
#include <memory>
#include <string>
#include <vector>

#include "engine/content/Template.h"
#include "engine/core/World.h"

namespace engine::test {

/// Lifecycle notes of every gadget, "label.OnCreate", in call order.
std::vector<std::string>& Journal();

/// An asset kind for the tests: the text of a file.
struct DummyClip {
  std::string text;
};

class Gadget : public Behaviour {
  ENGINE_CLASS(Gadget, Behaviour)

 public:
  std::string label = "gadget";
  float speed = 1;
  int count = 0;
  Vec3 offset{0};
  Ref<SceneObject> target;
  Ref<Gadget> buddy;
  Ref<Component> anyPart;
  std::vector<Ref<SceneObject>> targets;
  TemplateRef spawn;
  std::shared_ptr<DummyClip> clip;
  std::shared_ptr<DummyClip> otherClip;
  // What the gadget saw of its fields when it was created.
  float speedAtCreate = -1;
  SceneObject* targetAtCreate = nullptr;

  void OnCreate() override;
  void OnEnable() override { Journal().push_back(label + ".OnEnable"); }
  void OnDisable() override { Journal().push_back(label + ".OnDisable"); }
  void OnDestroy() override { Journal().push_back(label + ".OnDestroy"); }
};

/// A plain component, for references that must pick a component off an object.
class Marker : public Component {
  ENGINE_CLASS(Marker, Component)

 public:
  int id = 0;
};

}  // namespace engine::test
