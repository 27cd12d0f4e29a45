#pragma once
// A scene object: name, tag, layer, active flag, a transform and components.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

class Component;
class Scene;
class World;
class TypeInfo;

class SceneObject final : public Object {
 public:
  ~SceneObject() override;

  std::string name;
  std::string tag = "Untagged";

  int layer() const { return layer_; }
  void SetLayer(int layer);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  World& world() const { return world_; }
  /// The scene this object belongs to (its root's scene).
  Scene* scene() const;

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  /// Switching off calls OnDisable on its enabled components and those of its
  /// children, stops their frame calls and sequences; switching on calls OnEnable.
  void SetActive(bool active);
  bool CompareTag(std::string_view t) const { return tag == t; }

  /// Adds a component; on an active object it is created and enabled at once.
  template <class T>
  T* AddComponent() {
    return static_cast<T*>(AddComponent(std::make_unique<T>()));
  }
  Component* AddComponent(std::unique_ptr<Component> component);
  /// Adds a component of a registered class by name; null for unknown or abstract classes.
  Component* AddComponent(const TypeInfo& type);

  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  /// Searches this object and its descendants, depth first.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  /// Searches this object and its ancestors.
  template <class T>
  T* GetComponentInParent() const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  /// Counts components added after the object was made (a search that found
  /// nothing holds until this changes).
  unsigned componentsAdded() const { return componentsAdded_; }
  Component* GetComponent(const TypeInfo& type) const;

  /// Path from the scene root, "/Town/House/Door".
  std::string Path() const;
  std::string DebugName() const override { return Path(); }
  const TypeInfo& Type() const override { return Object::StaticType(); }

  /// True for the hidden originals that templates are copied from.
  bool isPrototype() const { return prototype_; }

 private:
  friend class World;
  friend class Transform;
  SceneObject(World& world, std::string name);

  void OnParentChanged();
  void RefreshActivation();
  template <class T, class Visit>
  void VisitChildren(bool includeInactive, Visit&& visit) const;

  World& world_;
  Transform transform_{*this};
  std::vector<std::unique_ptr<Component>> components_;
  unsigned componentsAdded_ = 0;
  Scene* scene_ = nullptr;  // for roots; children follow their root
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;  // becomes true when the world activates it
  bool prototype_ = false;
  bool destroyPending_ = false;
  size_t worldSlot_ = 0;
};

}  // namespace engine

// Lookup templates need Component complete; they are defined there.
#include "engine/core/Component.h"
