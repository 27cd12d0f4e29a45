#pragma once
// The scene loads and unloads asked for, carried out at the start of frames in
// the order they were asked for. A load asked for in frame N is read and built,
// inactive, at the start of frame N+1 and goes live at the start of frame N+2
// (N+1 for a quick load); an unload happens at the start of frame N+1. Nothing
// goes live or away before everything asked for earlier is done.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/BuildList.h"
#include "engine/content/SceneManager.h"
#include "engine/core/WorldSystem.h"

namespace engine {

class ContentErrors;
class Scene;
class World;

class SceneQueue final : public WorldSystem {
 public:
  explicit SceneQueue(World& world) : world_(world) {}

  World& world() const { return world_; }
  /// Queues a load; a quick one goes live in the frame it is built.
  std::shared_ptr<AsyncOperation> Load(const BuildEntry& entry, LoadMode mode, bool quick);
  std::shared_ptr<AsyncOperation> Unload(std::string_view name);
  /// True while a load of this scene is queued.
  bool LoadPending(std::string_view name) const;
  /// Drops every queued request and every scene built but not live.
  void Clear();

  void BeginFrame(float unscaledDelta) override;

  /// A new, not yet loaded scene with the entry's objects built in it; null with
  /// `errors` filled (and nothing left behind) when its file is bad.
  static Scene* Build(World& world, const BuildEntry& entry, ContentErrors& errors);
  /// Makes a built scene live; in single mode after unloading every other scene
  /// but the persistent one, and as the active scene.
  static void GoLive(World& world, Scene& scene, LoadMode mode);
  /// A loaded scene by name, or null.
  static Scene* FindLoaded(const World& world, std::string_view name);
  /// Logs every error of a failed load; returns them as the operation's text.
  static std::string ReportFailure(const BuildEntry& entry, const ContentErrors& errors);
  /// An operation that is done and failed, with a log line.
  static std::shared_ptr<AsyncOperation> Failed(std::string sceneName, int buildIndex, std::string error);

 private:
  struct Request {
    std::shared_ptr<AsyncOperation> op;
    BuildEntry entry;
    LoadMode mode = LoadMode::Single;
    bool unload = false;
    bool quick = false;
    int64_t askedFrame = 0;
    int64_t builtFrame = -1;
    Scene* built = nullptr;  // not live yet
  };
  std::shared_ptr<AsyncOperation> Queue(Request request);
  void Advance(size_t index, int64_t now, bool mayFinish);
  void Finish(Request& r, std::string error = {});

  World& world_;
  std::vector<Request> requests_;
};

}  // namespace engine
