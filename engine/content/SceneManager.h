#pragma once
// Loading and unloading scenes of the build list, by index or by name, single
// (everything but the persistent objects is replaced) or additive.
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Sequence.h"

namespace engine {

class Scene;
class World;

enum class LoadMode { Single, Additive };

/// A scene load or unload in progress. It completes during a later frame.
class AsyncOperation {
 public:
  bool isDone() const { return done_; }
  /// 0 when requested, 0.9 when built and waiting to go live, 1 when done.
  float progress() const { return progress_; }
  /// True when the load failed (a missing or broken file); `error` says why.
  bool failed() const { return !error_.empty(); }
  const std::string& error() const { return error_; }
  /// The scene it loads or unloads (its name, and its build index or -1).
  const std::string& sceneName() const { return sceneName_; }
  int buildIndex() const { return buildIndex_; }

 private:
  friend class SceneManager;
  friend class SceneQueue;
  bool done_ = false;
  float progress_ = 0;
  std::string error_;
  std::string sceneName_;
  int buildIndex_ = -1;
};

/// Waits in a timed sequence until a load or unload is done: `co_await WaitFor(op);`.
/// Prefer it to `co_await WaitUntil([op] { ... })`: GCC 12 destroys a lambda that
/// captures a shared pointer twice when it is written inside a co_await (a
/// compiler bug); a lambda made before the co_await is fine.
inline detail::WaitAwaiter WaitFor(std::shared_ptr<AsyncOperation> op) {
  return WaitUntil([op = std::move(op)] { return !op || op->isDone(); });
}

class SceneManager {
 public:
  /// Starts loading: the file is read and built, inactive, at the start of the
  /// next frame, and the scene goes live at the start of the frame after, once
  /// every earlier request is done. A bad index or name gives an operation that
  /// fails at once with a log line; a bad file one that fails when it is read.
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex, LoadMode mode = LoadMode::Single);
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name, LoadMode mode = LoadMode::Single);
  /// Loads at the start of the next frame (like the async form, but done after one frame).
  static std::shared_ptr<AsyncOperation> LoadScene(int buildIndex, LoadMode mode = LoadMode::Single);
  static std::shared_ptr<AsyncOperation> LoadScene(std::string_view name, LoadMode mode = LoadMode::Single);
  /// Unloads a loaded (or loading) scene at the start of the next frame, after
  /// earlier requests: its objects are switched off and destroyed.
  static std::shared_ptr<AsyncOperation> UnloadSceneAsync(std::string_view name);

  static Scene* GetActiveScene();
  static Scene* GetSceneByName(std::string_view name);
  static Scene* GetSceneByBuildIndex(int buildIndex);
  static bool IsLoaded(std::string_view name);
  static int sceneCountInBuildSettings();
  /// Name of the scene at a build index ("" when out of range).
  static std::string SceneNameAt(int buildIndex);

  /// Hooks the manager into a world's frame loop (done by the game at start-up).
  /// One world at a time; the queries above look at it (or, unattached, at the
  /// current world). A world destroyed while attached is simply forgotten.
  static void Attach(World& world);
  static void Detach(World& world);
  /// Loads a scene file completely now, bypassing the frame loop (tests, tools).
  /// Returns null and logs every error when the file is bad.
  static Scene* LoadNow(std::string_view nameOrIndex, LoadMode mode = LoadMode::Single);
};

}  // namespace engine
