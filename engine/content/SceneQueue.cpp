/*
 * Carries out scene loads and unloads from a list of requests, with one pass per BeginFrame. Load
 * and Unload append a request and return its shared operation; Advance moves a request as far as
 * it may go, and Finish marks the operation done, after which the request is erased. Files may be
 * built out of turn, but going live and unloading wait for everything earlier. The static
 * functions hold the actual steps and also work without a queue.
 */
#include "engine/content/SceneQueue.h"

#include <algorithm>

#include "engine/content/ContentErrors.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

std::shared_ptr<AsyncOperation> SceneQueue::Load(const BuildEntry& entry, LoadMode mode, bool quick) {
  Request r;
  r.entry = entry;
  r.mode = mode;
  r.quick = quick;
  return Queue(std::move(r));
}

std::shared_ptr<AsyncOperation> SceneQueue::Unload(std::string_view name) {
  Request r;
  r.entry.name = std::string(name);
  // The index only informs whoever reads the operation; the scene to unload is found by name when
  // the request's turn comes.
  if (Scene* s = FindLoaded(world_, name)) r.entry.buildIndex = s->buildIndex();
  r.unload = true;
  return Queue(std::move(r));
}

std::shared_ptr<AsyncOperation> SceneQueue::Queue(Request r) {
  r.op = std::make_shared<AsyncOperation>();
  r.op->sceneName_ = r.entry.name;
  r.op->buildIndex_ = r.entry.buildIndex;
  r.askedFrame = world_.clock().frameCount;
  auto op = r.op;
  requests_.push_back(std::move(r));
  return op;
}

bool SceneQueue::LoadPending(std::string_view name) const {
  // Finished requests stay in the list until the end of BeginFrame, so done_ has to be checked
  // too.
  return std::any_of(requests_.begin(), requests_.end(),
                     [&](const Request& r) { return !r.unload && !r.op->done_ && r.entry.name == name; });
}

void SceneQueue::Clear() {
  for (Request& r : requests_) {
    // A built scene that never went live is known to its request, so it is unloaded before the
    // request is dropped. Open operations end as failed, which releases anything waiting on them.
    if (r.built) world_.UnloadScene(*r.built);
    r.built = nullptr;
    if (!r.op->done_) Finish(r, "scene " + r.entry.name + ": the scene manager was detached");
  }
  requests_.clear();
}

// Example: async loads A and B are asked for in frame 5. In frame 6 both are built, but A must
// wait a frame and B must wait for A. In frame 7 A goes live and is done, so B goes live in the
// same pass. A quick B would also have waited for A.
void SceneQueue::BeginFrame(float) {
  int64_t now = world_.clock().frameCount;
  bool earlierOpen = false;
  // By index: going live runs game code, which may ask for more.
  for (size_t i = 0; i < requests_.size(); ++i) {
    Advance(i, now, !earlierOpen);
    if (i < requests_.size() && !requests_[i].op->done_) earlierOpen = true;
  }
  // Erasing waits until the pass is over, because the loop and Advance identify requests by index.
  std::erase_if(requests_, [](const Request& r) { return r.op->done_; });
}

void SceneQueue::Advance(size_t index, int64_t now, bool mayFinish) {
  Request& r = requests_[index];
  // A request made during this pass, by game code going live for instance, carries the current
  // frame number and so waits for the next frame.
  if (r.op->done_ || r.askedFrame >= now) return;
  if (r.unload) {
    if (!mayFinish) return;
    // Looked up now and not when asked for, since earlier requests may have loaded or removed the
    // scene in between.
    Scene* scene = FindLoaded(world_, r.entry.name);
    if (!scene) {
      Log::Error("cannot unload scene ", r.entry.name, ": it is not loaded");
      return Finish(r, "scene " + r.entry.name + " is not loaded");
    }
    world_.UnloadScene(*scene);
  } else {
    if (!r.built) {
      ContentErrors errors;
      r.built = Build(world_, r.entry, errors);
      if (!r.built) return Finish(r, ReportFailure(r.entry, errors));
      r.builtFrame = now;
      r.op->progress_ = 0.9f;
    }
    if (!mayFinish || (!r.quick && r.builtFrame >= now)) return;
    // The request lets go of the scene before it goes live, so that Clear can no longer unload it
    // as an unfinished one.
    Scene* scene = std::exchange(r.built, nullptr);
    GoLive(world_, *scene, r.mode);
  }
  // Game code run above may have queued more requests and made the vector reallocate, which leaves
  // r dangling; the index still finds the request because new ones are added at the end.
  if (index < requests_.size()) Finish(requests_[index]);
}

// An empty error means success, since failed() only checks whether there is text.
void SceneQueue::Finish(Request& r, std::string error) {
  r.op->done_ = true;
  r.op->progress_ = 1;
  r.op->error_ = std::move(error);
}

Scene* SceneQueue::Build(World& world, const BuildEntry& entry, ContentErrors& errors) {
  Scene& scene = world.CreateScene(entry.name, entry.buildIndex, entry.file);
  if (ContentLoader::BuildScene(world, scene, entry.file, errors)) return &scene;
  world.UnloadScene(scene);
  return nullptr;
}

void SceneQueue::GoLive(World& world, Scene& scene, LoadMode mode) {
  if (mode == LoadMode::Single) {
    // Active first, so that nothing falls back to a stand-in scene meanwhile.
    world.SetActiveScene(scene);
    // The scenes are listed first because unloading changes world.Scenes(). Scenes built but not
    // yet live are left out, so later queued loads keep theirs.
    std::vector<Scene*> others;
    for (const auto& s : world.Scenes())
      if (s.get() != &scene && !s->isPersistent() && s->isLoaded()) others.push_back(s.get());
    for (Scene* s : others) {
      // Unloading runs OnDestroy calls, which may unload scenes themselves.
      bool present = std::any_of(world.Scenes().begin(), world.Scenes().end(),
                                 [s](const auto& p) { return p.get() == s; });
      if (present && s->isLoaded()) world.UnloadScene(*s);
    }
  }
  world.SetSceneLoaded(scene);
  Log::Info("scene ", scene.name(), " loaded", mode == LoadMode::Additive ? " (additive)" : "");
}

Scene* SceneQueue::FindLoaded(const World& world, std::string_view name) {
  for (const auto& s : world.Scenes())
    if (s->isLoaded() && !s->isPersistent() && s->name() == name) return s.get();
  return nullptr;
}

std::string SceneQueue::ReportFailure(const BuildEntry& entry, const ContentErrors& errors) {
  std::string head = "scene " + entry.name + " (" + entry.file + ") failed to load";
  errors.LogAll();
  Log::Error(head, ": ", errors.count(), errors.count() == 1 ? " error" : " errors");
  return head + ":\n" + errors.Text();
}

// The operation is done from the start and never enters a queue, so it needs no world.
std::shared_ptr<AsyncOperation> SceneQueue::Failed(std::string sceneName, int buildIndex, std::string error) {
  Log::Error(error);
  auto op = std::make_shared<AsyncOperation>();
  op->sceneName_ = std::move(sceneName);
  op->buildIndex_ = buildIndex;
  op->done_ = true;
  op->progress_ = 1;
  op->error_ = std::move(error);
  return op;
}

}  // namespace engine
