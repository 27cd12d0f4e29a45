#pragma once
// Components live on scene objects; the engine calls them at fixed points of
// the frame (see World.h for the order).
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Sequence.h"
#include "engine/reflect/ClassBinder.h"

namespace engine {

class SceneObject;
class Transform;
class World;
class Collider;
struct Collision;
struct CapsuleHit;

class Component : public Object {
  ENGINE_CLASS(Component, Object)

 public:
  ~Component() override;

  SceneObject& object() const { return *object_; }
  inline Transform& transform() const;  // below: called for every moved thing, every frame
  World& world() const;
  const std::string& name() const;
  bool CompareTag(std::string_view tag) const;
  std::string DebugName() const override;

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;

  /// Plain components are always enabled; behaviours have a switch.
  virtual bool enabled() const { return true; }
  /// Enabled and on an object that is active in the hierarchy.
  bool isActiveAndEnabled() const;

  /// Calls the registered method `method` once after `delay` seconds of game time.
  void Invoke(std::string_view method, float delay);
  /// Calls `method` after `delay`, then every `period` seconds.
  void InvokeRepeating(std::string_view method, float delay, float period);
  void CancelInvoke();
  void CancelInvoke(std::string_view method);
  bool IsInvoking() const;
  bool IsInvoking(std::string_view method) const;

  /// Runs a timed sequence owned by this component, at once up to its first wait.
  SequenceId StartSequence(Sequence sequence);
  void StopSequence(SequenceId id);
  void StopAllSequences();

 protected:
  Component() = default;

  virtual void OnCreate() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void OnStart() {}
  virtual void OnDestroy() {}

 public:
  // Frame, physics and rendering calls; only behaviours receive the frame calls.
  // The contact calls' defaults note that this component does not want them,
  // so that physics stops tracking pairs nobody hears.
  virtual void OnTriggerEnter(Collider&) { deafTo_ |= kTriggerEnter; }
  virtual void OnTriggerStay(Collider&) { deafTo_ |= kTriggerStay; }
  virtual void OnTriggerExit(Collider&) { deafTo_ |= kTriggerExit; }
  virtual void OnCollisionEnter(const Collision&) { deafTo_ |= kCollisionEnter; }
  virtual void OnCollisionStay(const Collision&) { deafTo_ |= kCollisionStay; }
  virtual void OnCapsuleHit(const CapsuleHit&) {}
  virtual void OnVisible() {}
  virtual void OnInvisible() {}
  virtual void OnParticleCollision(SceneObject&) {}

  /// The contact calls, as bits for MayHear.
  enum ContactCalls : unsigned {
    kTriggerEnter = 1,
    kTriggerStay = 2,
    kTriggerExit = 4,
    kCollisionEnter = 8,
    kCollisionStay = 16,
    kTriggerCalls = kTriggerEnter | kTriggerStay | kTriggerExit,
    kCollisionCalls = kCollisionEnter | kCollisionStay,
  };
  /// False once every call of `calls` has reached its empty default.
  bool MayHear(unsigned calls) const { return (calls & ~deafTo_) != 0; }

 private:
  friend class SceneObject;
  friend class World;
  friend class Behaviour;
  friend class FrameList;
  friend class SequenceRunner;

  enum class Stage { New, Created, Destroyed };

  SceneObject* object_ = nullptr;
  Stage stage_ = Stage::New;
  bool enableCalled_ = false;   // OnEnable delivered, OnDisable not yet
  bool started_ = false;
  bool destroyPending_ = false;
  int frameSlot_ = -1;          // index in the world's frame list
  unsigned deafTo_ = 0;         // contact calls known to be empty defaults
  std::vector<SequenceId> sequences_;
};

/// A component with an enabled switch and frame calls.
class Behaviour : public Component {
  ENGINE_CLASS(Behaviour, Component)

 public:
  bool enabled() const override { return enabled_; }
  void SetEnabled(bool on);

 protected:
  Behaviour() = default;

 public:
  virtual void OnFrame() {}
  virtual void OnPhysicsStep() {}
  virtual void OnLateFrame() {}

 private:
  bool enabled_ = true;
};

}  // namespace engine

#include "engine/core/SceneObject.h"

namespace engine {

template <class T>
T* SceneObject::GetComponent() const {
  for (const auto& c : components_)
    if (auto t = dynamic_cast<T*>(c.get()); t && c->Alive()) return t;
  return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponents() const {
  std::vector<T*> out;
  for (const auto& c : components_)
    if (auto t = dynamic_cast<T*>(c.get()); t && c->Alive()) out.push_back(t);
  return out;
}

template <class T, class Visit>
void SceneObject::VisitChildren(bool includeInactive, Visit&& visit) const {
  if (!includeInactive && !activeInHierarchy_) return;
  if (!visit(*this)) return;
  for (Transform* child : transform_.children())
    child->object().template VisitChildren<T>(includeInactive, visit);
}

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
  T* found = nullptr;
  VisitChildren<T>(includeInactive, [&](const SceneObject& o) {
    if (!found) found = o.GetComponent<T>();
    return !found;
  });
  return found;
}

template <class T>
std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  VisitChildren<T>(includeInactive, [&](const SceneObject& o) {
    for (T* t : o.GetComponents<T>()) out.push_back(t);
    return true;
  });
  return out;
}

template <class T>
T* SceneObject::GetComponentInParent() const {
  for (const Transform* t = &transform_; t; t = t->parent())
    if (T* c = t->object().GetComponent<T>()) return c;
  return nullptr;
}

inline Transform& Component::transform() const { return object_->transform(); }

template <class T>
T* Component::GetComponent() const {
  return object_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return object_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
  return object_->GetComponentInParent<T>();
}

}  // namespace engine
