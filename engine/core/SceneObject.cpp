/*
 * Keeps a scene object's components, layer, scene membership and active state in step with the
 * world. Changes to the active flag or the parent both end in RefreshActivation, which works out
 * whether the parent side is active and hands the object to the world. Roots are listed in their
 * scene, while children find their scene by climbing to the root. Component additions and layer
 * changes are passed on to the world or its systems.
 */
#include "engine/core/SceneObject.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

SceneObject::SceneObject(World& world, std::string objectName) : name(std::move(objectName)), world_(world) {}

SceneObject::~SceneObject() = default;

void SceneObject::SetLayer(int layer) {
  if (layer < 0 || layer > 31) {
    Log::Error("layer ", layer, " is out of range 0..31 (", Path(), ")");
    return;
  }
  if (layer == layer_) return;
  layer_ = layer;
  for (WorldSystem* s : world_.systems_) s->LayerChanged(*this);
}

Scene* SceneObject::scene() const {
  const SceneObject* root = &transform_.object();
  for (const Transform* t = &transform_; t; t = t->parent()) root = &t->object();
  return root->scene_;
}

void SceneObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  RefreshActivation();
}

void SceneObject::RefreshActivation() {
  Transform* parent = transform_.parent();
  // A root has no parent to ask, so it counts as having an active parent once its scene is loaded.
  bool parentActive = parent ? parent->object().activeInHierarchy_ : (scene_ && scene_->isLoaded());
  world_.UpdateActivation(*this, parentActive);
}

void SceneObject::OnParentChanged() {
  Transform* parent = transform_.parent();
  if (parent) {
    // The object may have been a root until now, so it leaves the root list; for one that was a
    // child this removes nothing.
    if (scene_) {
      auto& roots = scene_->roots_;
      roots.erase(std::remove(roots.begin(), roots.end(), this), roots.end());
    }
    scene_ = parent->object().scene();
    // The whole subtree follows its new parent into (or out of) the hidden originals.
    bool hidden = parent->object().prototype_;
    auto mark = [hidden](auto& self, SceneObject& o) -> void {
      o.prototype_ = hidden;
      for (Transform* child : o.transform_.children()) self(self, child->object());
    };
    mark(mark, *this);
  } else if (scene_ || !prototype_) {
    if (!scene_) scene_ = world_.ActiveScene();
    auto& roots = scene_->roots_;
    if (std::find(roots.begin(), roots.end(), this) == roots.end()) roots.push_back(this);
  }
  RefreshActivation();
}

Component* SceneObject::AddComponent(std::unique_ptr<Component> component) {
  if (!component) return nullptr;
  Component* c = component.get();
  // Owner and list entry are set before the world is told, so code run from ComponentAdded can
  // already reach the object and find the component.
  c->object_ = this;
  components_.push_back(std::move(component));
  ++componentsAdded_;
  world_.ComponentAdded(*c);
  return c;
}

Component* SceneObject::AddComponent(const TypeInfo& type) {
  if (!type.CanCreate() || !type.IsA(Component::StaticType())) {
    Log::Error("cannot add a component of class ", type.Name(), " to ", Path());
    return nullptr;
  }
  std::unique_ptr<Object> made = type.Create();
  // The IsA check above is what makes this downcast valid.
  return AddComponent(std::unique_ptr<Component>(static_cast<Component*>(made.release())));
}

Component* SceneObject::GetComponent(const TypeInfo& type) const {
  for (const auto& c : components_)
    if (c->Alive() && c->Type().IsA(type)) return c.get();
  return nullptr;
}

std::string SceneObject::Path() const {
  std::string path;
  for (const Transform* t = &transform_; t; t = t->parent()) path = "/" + t->object().name + path;
  return path;
}

}  // namespace engine
