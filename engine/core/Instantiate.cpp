// Copying object trees: the structure first, then the registered fields with
// references into the original remapped to the copy, then activation.
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {
namespace {

using ObjectMap = std::unordered_map<const Object*, Object*>;

// Swaps a reference to a copied object for its copy, going into nested lists. An object that is
// not in the map lies outside the copied tree, so the copy goes on sharing it with the original.
Value Remap(const Value& v, const ObjectMap& map) {
  if (auto o = v.As<Object*>()) {
    auto it = map.find(*o);
    return it == map.end() ? v : Value(it->second);
  }
  if (auto list = v.As<ValueList>()) {
    ValueList out;
    out.reserve(list->size());
    for (const Value& item : *list) out.push_back(Remap(item, map));
    return Value(std::move(out));
  }
  return v;
}

}  // namespace

SceneObject* World::Instantiate(const SceneObject& original, Transform* parent) {
  return Instantiate(original, original.transform().position(), original.transform().rotation(), parent);
}

SceneObject* World::Instantiate(const SceneObject& original, Vec3 position, Quat rotation, Transform* parent) {
  ObjectMap map;
  std::vector<std::pair<const Component*, Component*>> pairs;

  // Structure: objects and empty components, built detached so nothing runs yet.
  auto copyTree = [&](auto& self, const SceneObject& from, SceneObject* toParent) -> SceneObject* {
    auto* to = new SceneObject(*this, from.name);
    Register(*to);
    map[&from] = to;
    to->tag = from.tag;
    to->layer_ = from.layer_;
    to->activeSelf_ = from.activeSelf_;
    to->prototype_ = true;  // held inactive until the copy is complete
    Transform& t = to->transform_;
    t.localPosition_ = from.transform_.localPosition_;
    t.localRotation_ = from.transform_.localRotation_;
    t.localScale_ = from.transform_.localScale_;
    if (toParent) {
      // Linked by hand on both sides; SetParent would refresh activation while the tree is still
      // half built.
      t.parent_ = &toParent->transform_;
      toParent->transform_.children_.push_back(&t);
    }
    for (const auto& c : from.components_) {
      if (!c->Alive()) continue;
      std::unique_ptr<Object> made = c->Type().Create();
      if (!made) {
        // A component skipped here never enters the map, so copied fields that refer to it keep
        // pointing at the original's component.
        Log::Error("cannot copy component ", c->DebugName(), ": its class cannot be created");
        continue;
      }
      auto* copy = static_cast<Component*>(made.release());
      copy->object_ = to;
      to->components_.emplace_back(copy);
      map[c.get()] = copy;
      pairs.emplace_back(c.get(), copy);
    }
    for (Transform* child : from.transform_.children_) self(self, child->object(), to);
    return to;
  };
  SceneObject* root = copyTree(copyTree, original, nullptr);

  // Starts only when the whole tree exists, because a field may refer to an object or component
  // that the walk reaches later.
  for (auto& [from, to] : pairs) {
    for (const FieldInfo* field : from->Type().AllFields()) {
      if (field->readOnly) continue;
      std::string error;
      // A field that cannot be set is logged and skipped; the rest of the copy goes on.
      if (!field->set(*to, Remap(field->get(*from), map), error))
        Log::Error("copying ", from->DebugName(), ".", field->name, ": ", error);
    }
  }

  auto release = [](auto& self, SceneObject& o) -> void {
    o.prototype_ = false;
    for (Transform* child : o.transform_.children_) self(self, child->object());
  };
  // Clears the hold on every object before the first activation below, so no part of the tree is
  // still held back when its root is activated.
  release(release, *root);

  // Replaces the root's copied local pose. The root has no parent yet, so local and world pose are
  // the same here.
  root->transform_.localPosition_ = position;
  root->transform_.localRotation_ = rotation;
  root->transform_.Touch();
  if (parent) {
    root->scene_ = nullptr;
    root->transform_.SetParent(parent, true);  // keeps the world pose; refreshes activation
  } else {
    // Only a copy without a parent is listed among the roots of the active scene.
    root->scene_ = activeScene_;
    activeScene_->roots_.push_back(root);
    root->RefreshActivation();
  }
  return root;
}

}  // namespace engine
