/*
 * Turns scene requests by name or build index into work for one SceneQueue bound to one world. The
 * async-style calls only look up the build list and queue a request; scenes change later, when the
 * queue's BeginFrame runs. LoadNow skips the queue and calls its static Build and GoLive directly.
 * The attachment is shared by the whole process and is reached through AttachedQueue first, which
 * drops it once its world is gone. Queries use the attached world, or else the current one.
 */
#include "engine/content/SceneManager.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "engine/content/BuildList.h"
#include "engine/content/ContentErrors.h"
#include "engine/content/SceneQueue.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {
namespace {

// The queue holds a plain reference to its world and cannot tell when that world is gone; the
// sentinel beside it makes this detectable.
struct Attachment {
  std::unique_ptr<SceneQueue> queue;
  // A hidden object of the attached world: it reads null once that world is gone.
  Ref<SceneObject> sentinel;
};

Attachment& TheAttachment() {
  static Attachment attachment;
  return attachment;
}

SceneQueue* AttachedQueue() {
  Attachment& a = TheAttachment();
  // Only the queue is dropped here: Clear would reach into the destroyed world.
  if (a.queue && !a.sentinel) a.queue.reset();  // its world was destroyed without Detach
  return a.queue.get();
}

World* TargetWorld() {
  if (SceneQueue* q = AttachedQueue()) return &q->world();
  return World::HasCurrent() ? &World::Current() : nullptr;
}

// Returns an operation on each path, so callers can wait on the result without a null check; a
// failed one is already done. An unknown scene is reported before a missing attachment.
std::shared_ptr<AsyncOperation> Request(const std::optional<BuildEntry>& entry, LoadMode mode, bool quick,
                                        std::string missing) {
  if (!entry) return SceneQueue::Failed("", -1, std::move(missing));
  SceneQueue* queue = AttachedQueue();
  if (!queue)
    return SceneQueue::Failed(entry->name, entry->buildIndex,
                              "cannot load scene " + entry->name + ": the scene manager is not attached to a world");
  return queue->Load(*entry, mode, quick);
}

std::string NoIndex(int buildIndex) {
  return "no scene has build index " + std::to_string(buildIndex) + " (the build list has " +
         std::to_string(BuildList::Current().sceneCount()) + ")";
}

std::string NoName(std::string_view name) { return "no scene is named " + std::string(name) + " in the build list"; }

}  // namespace

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex, LoadMode mode) {
  return Request(BuildList::Current().ByIndex(buildIndex), mode, false, NoIndex(buildIndex));
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name, LoadMode mode) {
  return Request(BuildList::Current().ByName(name), mode, false, NoName(name));
}

// This too only queues. With nothing earlier open, a load asked for in frame 10 is built and live
// at the start of frame 11, where LoadSceneAsync would go live in frame 12.
std::shared_ptr<AsyncOperation> SceneManager::LoadScene(int buildIndex, LoadMode mode) {
  return Request(BuildList::Current().ByIndex(buildIndex), mode, true, NoIndex(buildIndex));
}

std::shared_ptr<AsyncOperation> SceneManager::LoadScene(std::string_view name, LoadMode mode) {
  return Request(BuildList::Current().ByName(name), mode, true, NoName(name));
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(std::string_view name) {
  SceneQueue* queue = AttachedQueue();
  if (!queue)
    return SceneQueue::Failed(std::string(name), -1,
                              "cannot unload scene " + std::string(name) + ": the scene manager is not attached");
  // A scene whose load is still queued is accepted, because the unload takes its turn after that
  // load. If the load then fails, the unload fails in the queue as well.
  if (!IsLoaded(name) && !queue->LoadPending(name))
    return SceneQueue::Failed(std::string(name), -1, "cannot unload scene " + std::string(name) + ": it is not loaded");
  return queue->Unload(name);
}

Scene* SceneManager::GetActiveScene() {
  World* world = TargetWorld();
  return world ? world->ActiveScene() : nullptr;
}

Scene* SceneManager::GetSceneByName(std::string_view name) {
  World* world = TargetWorld();
  return world ? SceneQueue::FindLoaded(*world, name) : nullptr;
}

Scene* SceneManager::GetSceneByBuildIndex(int buildIndex) {
  World* world = TargetWorld();
  // A negative index is refused before the search, so that -1 cannot match a scene that carries -1
  // because it has no build index.
  if (!world || buildIndex < 0) return nullptr;
  for (const auto& s : world->Scenes())
    if (s->isLoaded() && s->buildIndex() == buildIndex) return s.get();
  return nullptr;
}

bool SceneManager::IsLoaded(std::string_view name) { return GetSceneByName(name) != nullptr; }

int SceneManager::sceneCountInBuildSettings() { return BuildList::Current().sceneCount(); }

std::string SceneManager::SceneNameAt(int buildIndex) {
  auto entry = BuildList::Current().ByIndex(buildIndex);
  return entry ? entry->name : std::string();
}

// Attaching the same world again changes nothing and keeps its queued requests. Attaching another
// world detaches the first, which fails the requests still open there.
void SceneManager::Attach(World& world) {
  if (SceneQueue* q = AttachedQueue()) {
    if (&q->world() == &world) return;
    Detach(q->world());
  }
  Attachment& a = TheAttachment();
  a.queue = std::make_unique<SceneQueue>(world);
  a.sentinel = world.CreatePrototype("SceneManager");
  // The world is given a raw pointer while the attachment keeps ownership, so Detach has to
  // unregister the queue before destroying it.
  world.AddSystem(a.queue.get());
}

void SceneManager::Detach(World& world) {
  SceneQueue* q = AttachedQueue();
  if (!q || &q->world() != &world) return;
  Attachment& a = TheAttachment();
  // Clear comes first, while the queue can still unload its built scenes through the world and end
  // the operations that callers may be waiting on.
  q->Clear();
  world.RemoveSystem(q);
  world.DestroyImmediate(a.sentinel.Get());
  a.sentinel = nullptr;
  a.queue.reset();
}

Scene* SceneManager::LoadNow(std::string_view nameOrIndex, LoadMode mode) {
  World* world = TargetWorld();
  if (!world) {
    Log::Error("cannot load scene ", nameOrIndex, ": no world exists");
    return nullptr;
  }
  // Only a string made entirely of digits counts as an index: "2" is an index, while "level2",
  // "-1" and "" are looked up as names. The unsigned char parameter matters because isdigit is
  // undefined for negative values.
  bool number = !nameOrIndex.empty() && std::all_of(nameOrIndex.begin(), nameOrIndex.end(),
                                                    [](unsigned char c) { return std::isdigit(c); });
  int index = -1;
  // Digits that do not fit an int, such as "99999999999", become index -1 instead of a shortened
  // number.
  if (number && std::from_chars(nameOrIndex.data(), nameOrIndex.data() + nameOrIndex.size(), index).ec != std::errc())
    index = -1;
  auto entry = number ? BuildList::Current().ByIndex(index) : BuildList::Current().ByName(nameOrIndex);
  if (!entry) {
    Log::Error(number ? NoIndex(index) : NoName(nameOrIndex));
    return nullptr;
  }
  ContentErrors errors;
  // Requests already in the queue are neither waited for nor cancelled; they run in later frames
  // as usual.
  Scene* scene = SceneQueue::Build(*world, *entry, errors);
  if (!scene) {
    SceneQueue::ReportFailure(*entry, errors);
    return nullptr;
  }
  SceneQueue::GoLive(*world, *scene, mode);
  return scene;
}

}  // namespace engine
