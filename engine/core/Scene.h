#pragma once
// A loaded scene: a named set of root objects.
#include <string>
#include <vector>

namespace engine {

class SceneObject;

class Scene {
 public:
  Scene(std::string name, int buildIndex, std::string path)
      : name_(std::move(name)), path_(std::move(path)), buildIndex_(buildIndex) {}

  const std::string& name() const { return name_; }
  const std::string& path() const { return path_; }
  int buildIndex() const { return buildIndex_; }
  /// False while the scene is still loading, and after it is unloaded.
  bool isLoaded() const { return loaded_; }
  /// Survives single-mode loads (the persistent objects live here).
  bool isPersistent() const { return persistent_; }
  std::vector<SceneObject*> RootObjects() const;

 private:
  friend class World;
  friend class SceneObject;
  std::string name_;
  std::string path_;
  int buildIndex_;
  bool loaded_ = false;
  bool persistent_ = false;
  std::vector<SceneObject*> roots_;
};

}  // namespace engine
