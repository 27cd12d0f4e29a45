#pragma once
// Builds the object trees of one content file (see ContentLoader.h for the
// format): pass one makes every object and component, inactive, under a
// staging object; pass two sets every field, resolving references against the
// finished tree; then the roots are handed over.
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content/ObjectPaths.h"
#include "engine/core/Object.h"
#include "engine/reflect/LoadContext.h"

namespace engine {

class Component;
class ContentErrors;
class Scene;
class SceneObject;
class World;

class ObjectBuilder final : public LoadContext {
 public:
  using Json = nlohmann::json;

  /// Builds into `scene` (not loaded yet), or into hidden originals when it is null.
  /// `path` is the file's content path; problems go to `errors`.
  ObjectBuilder(World& world, Scene* scene, std::string_view path, ContentErrors& errors);
  /// Discards whatever was not handed over.
  ~ObjectBuilder() override;
  ObjectBuilder(const ObjectBuilder&) = delete;
  ObjectBuilder& operator=(const ObjectBuilder&) = delete;

  /// Pass one for a root object; `index` numbers unnamed objects in messages.
  void AddRoot(const Json& node, int index);
  /// Pass two: the fields of every component made so far. The JSON given to
  /// AddRoot must still live.
  void SetFields();
  /// Makes the built objects roots of the scene (or detached originals) and
  /// returns them, in file order.
  std::vector<SceneObject*> TakeRoots();

  /// A problem at an object ("" for the file), in a component and field.
  void Error(const std::string& object, std::string_view component, std::string_view field,
             std::string_view message);

  Object* ResolveReference(std::string_view path, const std::function<bool(Object*)>& accepts,
                           std::string& error) override;
  std::shared_ptr<void> ResolveAsset(std::type_index type, std::string_view path, std::string& error) override;

 private:
  struct PendingFields {
    Ref<Component> component;
    const Json* entry;
  };

  SceneObject* MakeObject(const Json& node, SceneObject& parent, int index);
  SceneObject* CopyTemplate(const Json& ref, SceneObject& parent, const std::string& where);
  SceneObject* NewObject(std::string name, SceneObject& parent);
  /// Applies the keys of an object or override node to an object.
  void Apply(SceneObject& object, const Json& node, bool fromTemplate);
  void ApplyName(SceneObject& object, const Json& value);
  void ApplyTag(SceneObject& object, const Json& value);
  void ApplyLayer(SceneObject& object, const Json& value);
  void ApplyTransform(SceneObject& object, const Json& value);
  void AddComponent(SceneObject& object, const Json& entry, bool fromTemplate, size_t index);
  void ApplyOverrides(SceneObject& object, const Json& overrides);
  void CheckKeys(const Json& node, bool isOverride, const std::string& where);

  World& world_;
  Scene* scene_;
  std::string file_;  // as log lines name it
  ContentErrors& errors_;
  SceneObject* staging_;  // the file's top: every object hangs below it until handed over
  ObjectPaths paths_;
  SceneObject* holder_ = nullptr;  // object whose fields are being set
  std::vector<PendingFields> pending_;
};

}  // namespace engine
