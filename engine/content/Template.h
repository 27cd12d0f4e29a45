#pragma once
// An object template: a content file holding one object tree, loaded once into
// a hidden original (a prototype) that live copies are made from. Components
// hold templates in fields of type TemplateRef, written as the file's path.
#include <memory>
#include <string>
#include <string_view>

#include "engine/content/Assets.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class SceneObject;
class Transform;
class Template;

using TemplateRef = std::shared_ptr<Template>;

class Template {
 public:
  explicit Template(std::string path) : path_(std::move(path)) {}

  /// The content path it was loaded from ("templates/crate.json").
  const std::string& path() const { return path_; }
  /// The hidden original; null while it is still being built, or once its world is gone.
  SceneObject* prototype() const { return prototype_.Get(); }

  /// A live copy at a world position and rotation, under `parent` or at the root
  /// of the active scene; null with a log line when the template is not loaded.
  SceneObject* Instantiate(Vec3 position, Quat rotation, Transform* parent = nullptr) const;
  /// A copy where the template itself stands.
  SceneObject* Instantiate(Transform* parent = nullptr) const;

  /// The template at a content path in the current world, loaded on first use.
  /// Null, with every error of the file logged, when it cannot be loaded.
  static TemplateRef Load(std::string_view path);

 private:
  friend class TemplateLibrary;
  std::string path_;
  Ref<SceneObject> prototype_;
};

}  // namespace engine
