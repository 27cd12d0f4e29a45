/*
 * Drives the life of scene objects and their components, and the frame loop that calls them. New
 * objects are registered in objects_, and UpdateActivation walks their trees to bring components
 * up or down through ActivateComponent and DeactivateComponent. A component's first activation
 * also queues it in pendingStarts_, which Frame drains before game code runs. Destroy only queues
 * its target, and FinishDestruction empties that queue late in the frame. Engine code calls game
 * callbacks at many points, so flags are set before a callback and checked again after it.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <chrono>

#include "engine/core/Log.h"

namespace engine {
namespace {
// Worlds nest like a stack: the constructor saves this pointer in previous_ and the destructor
// restores it, so worlds must be destroyed in reverse order of creation.
World* current = nullptr;
constexpr int kMaxPhysicsStepsPerFrame = 50;
}  // namespace

World::World() : previous_(current) {
  current = this;
  persistent_ = &CreateScene("DontDestroyOnLoad", -1, "");
  persistent_->persistent_ = true;
  persistent_->loaded_ = true;
  Scene& untitled = CreateScene("Untitled", -1, "");
  untitled.loaded_ = true;
  activeScene_ = &untitled;
}

World::~World() {
  // Tear down without lifecycle calls: the game is over.
  for (SceneObject* o : objects_) {
    for (auto& c : o->components_) {
      // ActivateComponent ignores Destroyed components, so marking them before the first delete
      // keeps the deletes from waking one up.
      c->stage_ = Component::Stage::Destroyed;
      invoker_.CancelAll(*c);
    }
  }
  for (SceneObject* o : objects_) delete o;
  objects_.clear();
  current = previous_;
}

World& World::Current() {
  if (!current) {
    Log::Error("no world exists");
    std::abort();
  }
  return *current;
}

bool World::HasCurrent() { return current != nullptr; }

// ---- objects ----------------------------------------------------------------

void World::Register(SceneObject& object) {
  object.worldSlot_ = objects_.size();
  objects_.push_back(&object);
}

SceneObject* World::CreateObject(std::string name, Scene* scene) {
  auto* object = new SceneObject(*this, std::move(name));
  Register(*object);
  object->scene_ = scene ? scene : activeScene_;
  object->scene_->roots_.push_back(object);
  object->RefreshActivation();
  return object;
}

SceneObject* World::CreatePrototype(std::string name) {
  auto* object = new SceneObject(*this, std::move(name));
  Register(*object);
  // UpdateActivation treats this flag as inactive whatever the other switches say. The prototype
  // also joins no root list here, so unloading a scene does not reach it through one.
  object->prototype_ = true;
  return object;
}

void World::Activate(SceneObject& root) { root.RefreshActivation(); }

void World::DontDestroyOnLoad(SceneObject& root) {
  if (root.transform().parent()) {
    Log::Warning("only root objects can persist across scene loads (", root.Path(), ")");
    return;
  }
  if (root.scene_ == persistent_) return;
  if (root.scene_) {
    auto& roots = root.scene_->roots_;
    roots.erase(std::remove(roots.begin(), roots.end(), &root), roots.end());
  }
  // A prototype moved here becomes an ordinary object, since UpdateActivation can only switch it
  // on once the flag is clear.
  root.prototype_ = false;
  root.scene_ = persistent_;
  persistent_->roots_.push_back(&root);
  root.RefreshActivation();
}

// The search follows objects_, whose order changes when Unlink fills a gap with the last object,
// so among several matches the oldest need not win.
SceneObject* World::FindWithTag(std::string_view tag) const {
  for (SceneObject* o : objects_)
    if (o->activeInHierarchy_ && o->tag == tag) return o;
  return nullptr;
}

std::vector<SceneObject*> World::FindObjectsWithTag(std::string_view tag) const {
  std::vector<SceneObject*> out;
  for (SceneObject* o : objects_)
    if (o->activeInHierarchy_ && o->tag == tag) out.push_back(o);
  return out;
}

// Splits at the first slash: "/Root/Arm/Hand" gives rootName "Root" and rest "Arm/Hand". A bare
// "Root" matches an active object at any depth, while "/Root" matches only roots of loaded scenes.
// If a matching root lacks the child or the result is inactive, later roots of the same name are
// still tried.
SceneObject* World::Find(std::string_view path) const {
  bool absolute = !path.empty() && path.front() == '/';
  if (absolute) path.remove_prefix(1);
  size_t slash = path.find('/');
  std::string_view rootName = path.substr(0, slash);
  std::string_view rest = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  if (!absolute && slash == std::string_view::npos) {
    for (SceneObject* o : objects_)
      if (o->activeInHierarchy_ && o->name == rootName) return o;
    return nullptr;
  }
  for (const auto& scene : scenes_) {
    if (!scene->loaded_) continue;
    for (SceneObject* root : scene->roots_) {
      if (root->name != rootName) continue;
      Transform* t = rest.empty() ? &root->transform() : root->transform().Find(rest);
      if (t && t->object().activeInHierarchy_) return &t->object();
    }
  }
  return nullptr;
}

// ---- lifecycle ----------------------------------------------------------------

void World::ComponentAdded(Component& c) {
  if (c.object_->activeInHierarchy_) ActivateComponent(c);
}

void World::UpdateActivation(SceneObject& object, bool parentActive) {
  bool active = object.activeSelf_ && parentActive && !object.prototype_;
  // Children depend on this object only through this flag, so when it does not change the whole
  // subtree can be skipped.
  if (active == object.activeInHierarchy_) return;
  object.activeInHierarchy_ = active;
  // Components added during these calls are handled by ComponentAdded.
  size_t count = object.components_.size();
  // A callback may switch the object back. The nested call then does its own pass over the
  // components, and this loop stops instead of working against it.
  for (size_t i = 0; i < count && object.activeInHierarchy_ == active; ++i) {
    Component& c = *object.components_[i];
    if (active) {
      ActivateComponent(c);
    } else {
      DeactivateComponent(c);
      // Sequences end when the object goes inactive; BehaviourEnabledChanged has no such step when
      // a single behaviour is disabled.
      c.StopAllSequences();
    }
  }
  if (!active)
    for (WorldSystem* s : systems_) s->ObjectDeactivated(object);
  std::vector<Transform*> children = object.transform_.children();
  // The flag is read afresh for each child, so a switch made by an earlier child's callback counts
  // for the rest.
  for (Transform* child : children) UpdateActivation(child->object(), object.activeInHierarchy_);
}

void World::ActivateComponent(Component& c) {
  if (c.stage_ == Component::Stage::Destroyed || c.destroyPending_) return;
  if (c.stage_ == Component::Stage::New) {
    // Set before the call, so that a nested activation from inside OnCreate cannot run OnCreate
    // twice.
    c.stage_ = Component::Stage::Created;
    c.OnCreate();
  }
  // OnCreate may have disabled the component or its object, so both are checked only now.
  // enableCalled_ pairs each OnEnable with one OnDisable.
  if (!c.object_->activeInHierarchy_ || !c.enabled() || c.enableCalled_) return;
  c.enableCalled_ = true;
  c.OnEnable();
  // OnEnable may disable its own component, which clears enableCalled_; without the second check
  // it would stay in the frame list while disabled.
  if (auto* b = dynamic_cast<Behaviour*>(&c); b && c.enableCalled_) frameList_.Add(*b);
  if (!c.started_) ScheduleStart(c);
}

void World::DeactivateComponent(Component& c) {
  if (!c.enableCalled_) return;
  c.enableCalled_ = false;
  if (auto* b = dynamic_cast<Behaviour*>(&c)) frameList_.Remove(*b);
  c.OnDisable();
}

void World::BehaviourEnabledChanged(Behaviour& b) {
  if (b.enabled()) {
    if (b.object_->activeInHierarchy_) ActivateComponent(b);
  } else {
    DeactivateComponent(b);
  }
}

void World::ScheduleStart(Component& c) { pendingStarts_.emplace_back(&c); }

void World::RunPendingStarts() {
  // Components queued by an OnStart land in the fresh list and run in the next round. A component
  // toggled before its start can be queued twice, and started_ lets only one entry through. One
  // that is disabled now is dropped, and enabling it later queues it again.
  while (!pendingStarts_.empty()) {
    std::vector<Ref<Component>> batch;
    batch.swap(pendingStarts_);
    for (auto& ref : batch) {
      Component* c = ref.Get();
      if (!c || c->started_ || !c->isActiveAndEnabled() || c->destroyPending_) continue;
      c->started_ = true;
      c->OnStart();
    }
  }
}

// ---- the frame ----------------------------------------------------------------

void World::Frame(float realDelta) {
  // Written as a negation so that NaN, which fails every comparison, becomes 0 along with negative
  // values.
  if (!(realDelta >= 0)) realDelta = 0;
  Clock& c = clock_;
  timeControl_.Refresh();  // a scene unloaded last frame took its holds along
  c.frameCount++;
  // The cap applies before scaling: with a maximum of 0.25 and a time scale of 0.5, a 2 s stall
  // gives a deltaTime of 0.125. unscaledTime advances by the capped value too, so it can fall
  // behind real time.
  c.unscaledDeltaTime = std::min(realDelta, c.maximumDeltaTime);
  c.deltaTime = c.unscaledDeltaTime * c.timeScale;
  c.time += c.deltaTime;
  c.unscaledTime += c.unscaledDeltaTime;

  using Ms = std::chrono::duration<double, std::milli>;
  auto start = std::chrono::steady_clock::now();
  // By index: a scene loaded here may bring the world its first collider,
  // and with it a new system.
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->BeginFrame(c.unscaledDeltaTime);
  RunPendingStarts();
  RunPhysicsSteps();
  RunPendingStarts();
  frameList_.ForEach([](Behaviour& b) { b.OnFrame(); });
  invoker_.RunDue(c.time);
  sequences_.ResumeDue(c.frameCount, c.time);
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->Animate(c.deltaTime);
  frameList_.ForEach([](Behaviour& b) { b.OnLateFrame(); });
  auto renderStart = std::chrono::steady_clock::now();
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->Render();
  auto renderEnd = std::chrono::steady_clock::now();
  sequences_.ResumeEndOfFrame(c.frameCount);
  FinishDestruction();
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->EndFrame();
  // Only the Render loop counts as rendering. A 16 ms frame with 6 ms in it is recorded as 10 and
  // 6.
  Ms render = renderEnd - renderStart;
  frameTimes_.Add((Ms(std::chrono::steady_clock::now() - start) - render).count(), render.count());
}

void World::RunPhysicsSteps() {
  Clock& c = clock_;
  int steps = 0;
  // With a step of 0.02, fixedTime 1.00 and time 1.05, steps run to 1.02 and 1.04, and 1.06 waits.
  // The small tolerance keeps rounding in the sums from delaying a step that is due exactly now.
  while (c.fixedTime + c.fixedDeltaTime <= c.time + 1e-7) {
    if (++steps > kMaxPhysicsStepsPerFrame) {
      c.fixedTime = c.time;  // too far behind: drop the backlog
      break;
    }
    c.fixedTime += c.fixedDeltaTime;
    c.inPhysicsStep = true;
    frameList_.ForEach([](Behaviour& b) { b.OnPhysicsStep(); });
    for (WorldSystem* s : systems_) s->PhysicsStep(c.fixedDeltaTime);
    c.inPhysicsStep = false;
    RunPendingStarts();
  }
}

// ---- destruction ----------------------------------------------------------------

void World::Destroy(Object* target, float delay) {
  if (!target || !target->Alive()) return;
  if (delay > 0) {
    // The delay counts game time, so a time scale of 0 holds it off. The shared token outlives the
    // target, which lets FinishDestruction test it before following the raw pointer.
    delayedDestroys_.push_back({clock_.time + delay, target, target->Token()});
    return;
  }
  if (auto* o = dynamic_cast<SceneObject*>(target)) {
    if (o->destroyPending_) return;
    o->destroyPending_ = true;
  } else if (auto* comp = dynamic_cast<Component*>(target)) {
    if (comp->destroyPending_) return;
    // Besides preventing a second queue entry, this keeps the component from being activated or
    // started while it waits.
    comp->destroyPending_ = true;
  }
  destroyQueue_.push_back(target);
  destroyQueueTokens_.push_back(target->Token());
}

void World::DestroyImmediate(Object* target) {
  if (!target || !target->Alive()) return;
  DestroyNow(target);
}

void World::FinishDestruction() {
  double now = clock_.time;
  for (size_t i = 0; i < delayedDestroys_.size();) {
    if (delayedDestroys_[i].due <= now) {
      // Copied because the erase invalidates the entry. Destroy without a delay puts the target in
      // the queue drained below, so it goes in this same frame.
      DelayedDestroy d = delayedDestroys_[i];
      delayedDestroys_.erase(delayedDestroys_.begin() + static_cast<long>(i));
      if (d.token->alive) Destroy(d.target);
    } else {
      ++i;
    }
  }
  // OnDestroy may destroy more; keep going until the queue is empty.
  while (!destroyQueue_.empty()) {
    std::vector<Object*> queue;
    std::vector<std::shared_ptr<LifeToken>> tokens;
    queue.swap(destroyQueue_);
    tokens.swap(destroyQueueTokens_);
    // An earlier entry may already have taken this one along, such as a parent queued ahead of its
    // child.
    for (size_t i = 0; i < queue.size(); ++i)
      if (tokens[i]->alive) DestroyNow(queue[i]);
  }
}

void World::DestroyNow(Object* target) {
  if (auto* o = dynamic_cast<SceneObject*>(target)) {
    DestroyObjectTree(*o);
  } else if (auto* c = dynamic_cast<Component*>(target)) {
    DestroyComponent(*c);
  }
}

void World::DestroyComponent(Component& c) {
  DeactivateComponent(c);
  c.StopAllSequences();
  // OnDestroy is owed only to components whose OnCreate ran.
  if (c.stage_ == Component::Stage::Created) c.OnDestroy();
  c.stage_ = Component::Stage::Destroyed;
  invoker_.CancelAll(c);
  // Repeated to catch sequences started by OnDestroy.
  c.StopAllSequences();
  for (WorldSystem* s : systems_) s->ComponentDestroyed(c);
  c.MarkDestroyed();
  auto& list = c.object_->components_;
  auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &c; });
  if (it != list.end()) list.erase(it);
}

void World::DestroyObjectTree(SceneObject& object) {
  // Switch the tree off first so OnDisable comes before OnDestroy.
  if (object.activeInHierarchy_) {
    object.activeSelf_ = false;
    UpdateActivation(object, false);
  }
  std::vector<Transform*> children = object.transform_.children();
  // Children go before the object's own components, from a copy of the list because each child
  // detaches itself in Unlink.
  for (Transform* child : children) DestroyObjectTree(child->object());
  for (auto& c : object.components_) {
    if (c->stage_ == Component::Stage::Created) c->OnDestroy();
    c->stage_ = Component::Stage::Destroyed;
    invoker_.CancelAll(*c);
    c->StopAllSequences();
    for (WorldSystem* s : systems_) s->ComponentDestroyed(*c);
    c->MarkDestroyed();
  }
  Unlink(object);
  object.MarkDestroyed();
  delete &object;
}

void World::Unlink(SceneObject& object) {
  object.transform_.Detach();
  if (object.scene_) {
    auto& roots = object.scene_->roots_;
    roots.erase(std::remove(roots.begin(), roots.end(), &object), roots.end());
  }
  size_t slot = object.worldSlot_;
  // Fills the gap with the last object, so removal needs no search: taking A from A, B, C leaves
  // C, B, and C's slot becomes 0. For the last object this is a harmless self-assignment.
  objects_[slot] = objects_.back();
  objects_[slot]->worldSlot_ = slot;
  objects_.pop_back();
}

// ---- scenes ----------------------------------------------------------------

Scene& World::CreateScene(std::string name, int buildIndex, std::string path) {
  // Scenes sit behind unique_ptr, so references and the raw scene pointers stay valid when the
  // vector grows.
  scenes_.push_back(std::make_unique<Scene>(std::move(name), buildIndex, std::move(path)));
  return *scenes_.back();
}

void World::SetSceneLoaded(Scene& scene) {
  scene.loaded_ = true;
  std::vector<SceneObject*> roots = scene.roots_;
  for (SceneObject* root : roots) root->RefreshActivation();
}

void World::UnloadScene(Scene& scene) {
  if (&scene == persistent_) return;
  std::vector<SceneObject*> roots = scene.roots_;
  for (SceneObject* root : roots) DestroyObjectTree(*root);
  scene.loaded_ = false;
  auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](auto& s) { return s.get() == &scene; });
  if (activeScene_ == &scene) {
    activeScene_ = nullptr;
    // There is no break, so the most recently created of the loaded scenes becomes active.
    for (auto& s : scenes_)
      if (s.get() != &scene && s.get() != persistent_ && s->loaded_) activeScene_ = s.get();
  }
  if (it != scenes_.end()) scenes_.erase(it);
  // CreateObject falls back on activeScene_ without a null check, so there must be one at all
  // times.
  if (!activeScene_) {
    Scene& untitled = CreateScene("Untitled", -1, "");
    untitled.loaded_ = true;
    activeScene_ = &untitled;
  }
}

void World::SetActiveScene(Scene& scene) {
  if (&scene == persistent_) return;
  activeScene_ = &scene;
}

Scene* World::FindScene(std::string_view name) const {
  for (const auto& s : scenes_)
    if (s->name_ == name) return s.get();
  return nullptr;
}

std::vector<SceneObject*> Scene::RootObjects() const { return roots_; }

// ---- services ----------------------------------------------------------------

void World::AddSystem(WorldSystem* system) {
  // A system added twice would otherwise get each frame call twice.
  if (std::find(systems_.begin(), systems_.end(), system) == systems_.end()) systems_.push_back(system);
}

void World::RemoveSystem(WorldSystem* system) {
  systems_.erase(std::remove(systems_.begin(), systems_.end(), system), systems_.end());
}

}  // namespace engine
