#pragma once
// The world: every scene object, the scenes they belong to, the clock and the
// frame loop. One frame runs, in order:
//   1. the physics steps that are due (OnPhysicsStep, simulation, contacts)
//   2. OnFrame of every active behaviour
//   3. named invocations that have fallen due, in due order
//   4. timed sequences that resume
//   5. animation (animation events fire here)
//   6. OnLateFrame
//   7. rendering
//   8. sequences waiting for the end of the frame
//   9. deferred destruction
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/EngineStats.h"
#include "engine/core/FrameList.h"
#include "engine/core/Invoker.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SequenceRunner.h"
#include "engine/core/Time.h"
#include "engine/core/TimeControl.h"
#include "engine/core/WorldSystem.h"

namespace engine {

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  /// The world the game runs in (the most recently made one that still lives).
  static World& Current();
  static bool HasCurrent();

  Clock& clock() { return clock_; }
  const Clock& clock() const { return clock_; }
  /// The only writer of the clock's time scale and physics step.
  TimeControl& timeControl() { return timeControl_; }
  const TimeControl& timeControl() const { return timeControl_; }

  /// Runs one frame of `realDelta` seconds of real time.
  void Frame(float realDelta);

  // Objects.
  /// A new active object at the root of `scene` (the active scene if null).
  SceneObject* CreateObject(std::string name, Scene* scene = nullptr);
  /// A hidden original that templates are copied from: never active, never called.
  SceneObject* CreatePrototype(std::string name);
  /// Copies an object tree with its components and registered fields; references
  /// inside the tree point into the copy. The copy is active unless the original
  /// was switched off, and lands under `parent` or at the root of the active scene.
  SceneObject* Instantiate(const SceneObject& original, Transform* parent = nullptr);
  SceneObject* Instantiate(const SceneObject& original, Vec3 position, Quat rotation,
                           Transform* parent = nullptr);
  /// Destroys an object (with its children) or one component at the end of the
  /// frame, or `delay` seconds later.
  void Destroy(Object* target, float delay = 0);
  /// Destroys at once (scene unloading, tests).
  void DestroyImmediate(Object* target);
  /// Moves a root object into the persistent scene.
  void DontDestroyOnLoad(SceneObject& root);
  /// Activates an object tree built while inactive-in-waiting (content loading).
  void Activate(SceneObject& root);

  /// The first active object with this tag, or null.
  SceneObject* FindWithTag(std::string_view tag) const;
  std::vector<SceneObject*> FindObjectsWithTag(std::string_view tag) const;
  /// An active root-level or nested object by path "/Root/Child" or name.
  SceneObject* Find(std::string_view pathOrName) const;
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
  const std::vector<SceneObject*>& AllObjects() const { return objects_; }

  // Scenes.
  Scene& CreateScene(std::string name, int buildIndex, std::string path);
  /// Marks a scene loaded (its objects go live) and, if asked, active.
  void SetSceneLoaded(Scene& scene);
  void UnloadScene(Scene& scene);
  Scene* ActiveScene() const { return activeScene_; }
  void SetActiveScene(Scene& scene);
  Scene& PersistentScene() { return *persistent_; }
  Scene* FindScene(std::string_view name) const;
  const std::vector<std::unique_ptr<Scene>>& Scenes() const { return scenes_; }

  // Services.
  void AddSystem(WorldSystem* system);
  void RemoveSystem(WorldSystem* system);
  /// The first added system of type T; null when there is none.
  template <class T>
  T* FindSystem() const {
    for (WorldSystem* system : systems_)
      if (auto* found = dynamic_cast<T*>(system)) return found;
    return nullptr;
  }

  Invoker& invoker() { return invoker_; }
  SequenceRunner& sequences() { return sequences_; }
  /// How long the last frames took, simulation and rendering apart.
  const FrameTimes& frameTimes() const { return frameTimes_; }

 private:
  friend class SceneObject;
  friend class Component;
  friend class Behaviour;

  // Lifecycle plumbing used by SceneObject and Component.
  void Register(SceneObject& object);
  void ComponentAdded(Component& component);
  void UpdateActivation(SceneObject& object, bool parentActive);
  void ActivateComponent(Component& c);
  void DeactivateComponent(Component& c);
  void BehaviourEnabledChanged(Behaviour& b);
  void ScheduleStart(Component& c);
  void RunPendingStarts();
  void RunPhysicsSteps();
  void DestroyNow(Object* target);
  void DestroyObjectTree(SceneObject& object);
  void DestroyComponent(Component& c);
  void FinishDestruction();
  void Unlink(SceneObject& object);

  Clock clock_;
  TimeControl timeControl_{clock_};
  std::vector<SceneObject*> objects_;  // owned; each knows its slot
  std::vector<std::unique_ptr<Scene>> scenes_;
  Scene* persistent_ = nullptr;
  Scene* activeScene_ = nullptr;
  FrameList frameList_;
  std::vector<Ref<Component>> pendingStarts_;
  std::vector<WorldSystem*> systems_;
  Invoker invoker_;
  SequenceRunner sequences_;
  FrameTimes frameTimes_;
  struct DelayedDestroy {
    double due;
    Object* target;
    std::shared_ptr<LifeToken> token;
  };
  std::vector<DelayedDestroy> delayedDestroys_;
  std::vector<Object*> destroyQueue_;
  std::vector<std::shared_ptr<LifeToken>> destroyQueueTokens_;
  World* previous_;
};

template <class T>
T* World::FindObjectOfType(bool includeInactive) const {
  for (SceneObject* o : objects_) {
    if (o->isPrototype() || (!includeInactive && !o->activeInHierarchy())) continue;
    if (T* t = o->GetComponent<T>()) return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> World::FindObjectsOfType(bool includeInactive) const {
  std::vector<T*> out;
  for (SceneObject* o : objects_) {
    if (o->isPrototype() || (!includeInactive && !o->activeInHierarchy())) continue;
    for (T* t : o->GetComponents<T>()) out.push_back(t);
  }
  return out;
}

}  // namespace engine
