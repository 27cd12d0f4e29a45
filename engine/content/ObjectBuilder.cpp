/*
 * Turns the parsed JSON of one scene or template file into objects and components, collecting
 * problems instead of stopping at the first. AddRoot walks a node recursively through MakeObject
 * and Apply, which set names, tags, layers and transforms at once but only queue component entries
 * in pending_. SetFields then works through that queue, and field loaders call back into
 * ResolveReference and ResolveAsset through the LoadContext base. The order is AddRoot for each
 * root, SetFields, then TakeRoots. Since the queue keeps the order of application, an outer
 * override is set after the entry it changes and wins.
 */
#include "engine/content/ObjectBuilder.h"

#include <algorithm>

#include "engine/content/Assets.h"
#include "engine/content/ContentErrors.h"
#include "engine/content/ContentRoot.h"
#include "engine/content/TagList.h"
#include "engine/content/TemplateLibrary.h"
#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/reflect/FieldCodec.h"

namespace engine {
namespace {

constexpr std::string_view kObjectKeys[] = {"name",       "tag",      "layer",    "active",   "transform",
                                            "components", "children", "template", "overrides"};

std::string Got(const nlohmann::json& j) { return ", got " + codec::JsonKind(j); }

// The key naming a component entry's class: "component" where the entry has it,
// so that "type" can set a field of that name (Light.type), else "type".
const char* ClassKey(const nlohmann::json& entry) { return entry.contains("component") ? "component" : "type"; }

}  // namespace

// A null scene makes the staging object a prototype, and NewObject passes that kind on to what it
// makes below. paths_ is built from *staging_, so staging_ must stay declared before it in the
// class.
ObjectBuilder::ObjectBuilder(World& world, Scene* scene, std::string_view path, ContentErrors& errors)
    : world_(world),
      scene_(scene),
      file_(ContentRoot::DisplayName(path)),
      errors_(errors),
      staging_(scene ? world.CreateObject("<loading>", scene) : world.CreatePrototype("<loading>")),
      paths_(*staging_) {}

// TakeRoots nulls staging_, so this acts only when the build was given up before the handover.
ObjectBuilder::~ObjectBuilder() {
  if (staging_) world_.DestroyImmediate(staging_);
}

void ObjectBuilder::Error(const std::string& object, std::string_view component, std::string_view field,
                          std::string_view message) {
  errors_.Add(file_, object, component, field, message);
}

// ---- pass one: objects and components ----------------------------------------

void ObjectBuilder::AddRoot(const Json& node, int index) { MakeObject(node, *staging_, index); }

// Null means the node was not an object or its template could not be copied; its components and
// children are then not looked at. A missing name or an unknown key is reported but the object is
// still made, so problems further down are found in the same run.
SceneObject* ObjectBuilder::MakeObject(const Json& node, SceneObject& parent, int index) {
  // Until it has a name, an object is known by its place among its siblings.
  std::string placeholder = "<object " + std::to_string(index) + ">";
  std::string where = paths_.PathOf(parent) + "/" + placeholder;
  if (!node.is_object()) {
    Error(where, "", "", "expected an object" + Got(node));
    return nullptr;
  }
  if (auto name = node.find("name"); name != node.end() && name->is_string())
    where = paths_.PathOf(parent) + "/" + name->get<std::string>();
  CheckKeys(node, false, where);
  bool fromTemplate = node.contains("template");
  SceneObject* object = nullptr;
  if (fromTemplate) {
    object = CopyTemplate(node.at("template"), parent, where);
    if (!object) return nullptr;
  } else {
    if (!node.contains("name")) Error(where, "", "", "an object needs a name");
    object = NewObject(placeholder, parent);
  }
  Apply(*object, node, fromTemplate);
  return object;
}

SceneObject* ObjectBuilder::CopyTemplate(const Json& ref, SceneObject& parent, const std::string& where) {
  if (!ref.is_string()) {
    Error(where, "", "template", "expected a content path" + Got(ref));
    return nullptr;
  }
  std::string path = ref.get<std::string>(), error;
  TemplateRef found = TemplateLibrary::Get().ForUse(world_, path, errors_, error);
  SceneObject* original = found ? found->prototype() : nullptr;
  if (!original) {
    Error(where, "", "", "template " + path + ": " + error);
    return nullptr;
  }
  SceneObject* copy = world_.Instantiate(*original, &parent.transform());
  // The copy stands where the template's root stands, relative to its new parent.
  const Transform& from = original->transform();
  // Set before Apply runs, so a node's transform key replaces just the parts it names: with only
  // "position" given, the template's rotation and scale stay.
  Transform& to = copy->transform();
  to.SetLocalPosition(from.localPosition());
  to.SetLocalRotation(from.localRotation());
  to.SetLocalScale(from.localScale());
  return copy;
}

SceneObject* ObjectBuilder::NewObject(std::string name, SceneObject& parent) {
  SceneObject* object =
      parent.isPrototype() ? world_.CreatePrototype(std::move(name)) : world_.CreateObject(std::move(name), scene_);
  object->transform().SetParent(&parent.transform(), false);
  return object;
}

void ObjectBuilder::CheckKeys(const Json& node, bool isOverride, const std::string& where) {
  for (const auto& [key, value] : node.items()) {
    if (isOverride && key == "template")
      Error(where, "", key, "an override cannot turn an object into a template copy");
    else if (std::find(std::begin(kObjectKeys), std::end(kObjectKeys), key) == std::end(kObjectKeys))
      Error(where, "", key, "no such key of an object");
  }
}

void ObjectBuilder::Apply(SceneObject& object, const Json& node, bool fromTemplate) {
  // The name goes first because the messages after it are built from the object's path.
  if (auto it = node.find("name"); it != node.end()) ApplyName(object, *it);
  std::string where = paths_.PathOf(object);
  if (auto it = node.find("tag"); it != node.end()) ApplyTag(object, *it);
  if (auto it = node.find("layer"); it != node.end()) ApplyLayer(object, *it);
  if (auto it = node.find("active"); it != node.end()) {
    if (it->is_boolean())
      object.SetActive(it->get<bool>());
    else
      Error(where, "", "active", "expected true or false" + Got(*it));
  }
  if (auto it = node.find("transform"); it != node.end()) ApplyTransform(object, *it);
  if (auto it = node.find("components"); it != node.end()) {
    if (!it->is_array()) Error(where, "", "components", "expected a list" + Got(*it));
    for (size_t i = 0; it->is_array() && i < it->size(); ++i) AddComponent(object, (*it)[i], fromTemplate, i);
  }
  if (auto it = node.find("children"); it != node.end()) {
    if (!it->is_array()) Error(where, "", "children", "expected a list" + Got(*it));
    for (size_t i = 0; it->is_array() && i < it->size(); ++i)
      MakeObject((*it)[i], object, static_cast<int>(i));
  }
  // Overrides come last so that their paths can also reach objects the "children" key has just
  // added.
  if (auto it = node.find("overrides"); it != node.end()) ApplyOverrides(object, *it);
}

// A refused name leaves the old one: the template's, or a placeholder such as <object 2> for the
// third sibling. '/' is refused because it separates the steps of a path.
void ObjectBuilder::ApplyName(SceneObject& object, const Json& value) {
  std::string problem;
  if (!value.is_string())
    problem = "expected text" + Got(value);
  else if (value.get<std::string>().empty())
    problem = "a name cannot be empty";
  else if (value.get<std::string>().find('/') != std::string::npos)
    problem = "a name cannot hold '/'";
  if (problem.empty())
    object.name = value.get<std::string>();
  else
    Error(paths_.PathOf(object), "", "name", problem);
}

void ObjectBuilder::ApplyTag(SceneObject& object, const Json& value) {
  if (!value.is_string()) return Error(paths_.PathOf(object), "", "tag", "expected text" + Got(value));
  const std::string& tag = value.get_ref<const std::string&>();
  if (!TagList::Current().Allows(tag))
    return Error(paths_.PathOf(object), "", "tag",
                 "no tag is named '" + tag + "' (" + ContentRoot::DisplayName("tags.json") + " lists them)");
  object.tag = tag;
}

void ObjectBuilder::ApplyLayer(SceneObject& object, const Json& value) {
  // -1 stands for no layer, so a value of another type, such as 4.5 or true, fails the range test
  // and is reported.
  int layer = -1;
  if (value.is_number_integer())
    layer = value.get<int>();
  else if (value.is_string())
    layer = Layers::FromName(value.get<std::string>());
  if (layer >= 0 && layer < Layers::kCount) return object.SetLayer(layer);
  std::string problem = value.is_string() ? "no layer is named '" + value.get<std::string>() + "'"
                                          : "expected a layer 0..31 or a layer name" + Got(value);
  Error(paths_.PathOf(object), "", "layer", problem);
}

void ObjectBuilder::ApplyTransform(SceneObject& object, const Json& value) {
  if (!value.is_object()) return Error(paths_.PathOf(object), "", "transform", "expected an object" + Got(value));
  Transform& t = object.transform();
  for (const auto& [key, v] : value.items()) {
    std::string error;
    Vec3 vector;
    Quat rotation;
    if (key == "position") {
      if (FieldCodec<Vec3>::FromJson(v, vector, *this, error)) t.SetLocalPosition(vector);
    } else if (key == "rotation") {
      if (FieldCodec<Quat>::FromJson(v, rotation, *this, error)) t.SetLocalRotation(rotation);
    } else if (key == "scale") {
      if (v.is_number())
        t.SetLocalScale(Vec3(v.get<float>()));
      else if (FieldCodec<Vec3>::FromJson(v, vector, *this, error))
        t.SetLocalScale(vector);
    } else {
      error = "no such field";
    }
    // Each key stands alone: a bad rotation is reported while a good position in the same node is
    // still applied. An unknown key and a codec's complaint both arrive here as text in error.
    if (!error.empty()) Error(paths_.PathOf(object), "Transform", key, error);
  }
}

void ObjectBuilder::AddComponent(SceneObject& object, const Json& entry, bool fromTemplate, size_t index) {
  std::string where = paths_.PathOf(object);
  std::string item = "components item " + std::to_string(index) + ": ";
  if (!entry.is_object()) return Error(where, "", "", item + "expected an object" + Got(entry));
  std::string key = ClassKey(entry);
  auto type = entry.find(key);
  if (type == entry.end() || !type->is_string())
    return Error(where, "", "", item + "needs a \"" + key + "\" naming a component class");
  std::string name = type->get<std::string>();
  const TypeInfo* info = TypeRegistry::Get().Find(name);
  if (!info) return Error(where, name, "", "no component class has this name");
  if (!info->IsA(Component::StaticType())) return Error(where, name, "", "this class is not a component");
  Component* component = nullptr;
  // The match is on the exact class, so a component of a derived class is passed over. With two
  // Door entries on a template copy that has no Door, the first adds one and the second sets
  // fields on that same component; on a plain object the two entries make two Doors.
  if (fromTemplate) {  // a copy's component of this type takes the overrides
    for (const auto& existing : object.components())
      if (&existing->Type() == info) {
        component = existing.get();
        break;
      }
  }
  if (!component) {
    if (!info->CanCreate()) return Error(where, name, "", "an abstract class cannot be added");
    component = object.AddComponent(*info);
  }
  // The entry is kept by address, so the JSON tree must not be changed before SetFields.
  if (component) pending_.push_back({Ref<Component>(component), &entry});
}

void ObjectBuilder::ApplyOverrides(SceneObject& object, const Json& overrides) {
  std::string where = paths_.PathOf(object);
  if (!overrides.is_object()) return Error(where, "", "overrides", "expected an object of paths" + Got(overrides));
  // nlohmann::json keeps object keys sorted, so overrides run in key order, not file order: "Lid"
  // comes before "Lid/Hinge", and a Hinge added by the first can be reached by the second.
  for (const auto& [relative, node] : overrides.items()) {
    std::string error;
    SceneObject* target = nullptr;
    if (relative.empty() || relative.front() == '/' || relative.find("..") != std::string::npos)
      error = "an override path leads down from the object, \"Lid/Hinge\"";
    else
      target = paths_.Descend(&object, relative, error);
    if (!target) {
      Error(where, "", "overrides", relative + ": " + error);
      continue;
    }
    if (!node.is_object()) {
      Error(paths_.PathOf(*target), "", "overrides", "expected an object" + Got(node));
      continue;
    }
    CheckKeys(node, true, paths_.PathOf(*target));
    // Passing true makes a components entry change the target's existing component of that class,
    // even when the target is no template copy.
    Apply(*target, node, true);
  }
}

// ---- pass two: fields ----------------------------------------------------------

void ObjectBuilder::SetFields() {
  // An entry and an override of the same component are two queue items: openAngle 90 from the
  // entry, then 45 from the override, ends at 45.
  for (const PendingFields& p : pending_) {
    Component* component = p.component.Get();
    if (!component) continue;
    // ResolveReference starts relative paths such as "./Hinge" from this object, so it must be set
    // before the fields load.
    holder_ = &component->object();
    const TypeInfo& type = component->Type();
    const std::string classKey = ClassKey(*p.entry);
    for (const auto& [key, value] : p.entry->items()) {
      if (key == classKey) continue;
      std::string error;
      // A loader that returns false without text gets a stock message, and one that returns true
      // but leaves text in error is still reported; only true with an empty error counts as
      // success.
      if (const FieldInfo* field = type.FindField(key); !field)
        error = "no such field";
      else if (!field->load(*component, value, *this, error) && error.empty())
        error = "cannot be set";
      else if (error.empty())
        continue;
      Error(paths_.PathOf(*holder_), type.Name(), key, error);
    }
  }
  holder_ = nullptr;
}

// Call it once, as the last step: afterwards staging_ is null, and both AddRoot and this method
// need it.
std::vector<SceneObject*> ObjectBuilder::TakeRoots() {
  std::vector<SceneObject*> roots;
  // The roots are listed first because SetParent changes the children being walked. They must be
  // detached before the staging object goes, or they would be destroyed with it.
  for (Transform* t : staging_->transform().children()) roots.push_back(&t->object());
  for (SceneObject* root : roots) root->transform().SetParent(nullptr, false);
  world_.DestroyImmediate(staging_);
  staging_ = nullptr;
  return roots;
}

// ---- references ----------------------------------------------------------------

Object* ObjectBuilder::ResolveReference(std::string_view path, const std::function<bool(Object*)>& accepts,
                                        std::string& error) {
  SceneObject* object = paths_.Resolve(path, holder_, error);
  if (!object) return nullptr;
  // The object itself is tried before its components, and the first live component that fits wins,
  // so a second one of the same kind cannot be reached by path.
  if (accepts(object)) return object;
  for (const auto& c : object->components())
    if (c->Alive() && accepts(c.get())) return c.get();
  error = "reference " + std::string(path) + ": the object there has no component of the kind this field holds";
  return nullptr;
}

std::shared_ptr<void> ObjectBuilder::ResolveAsset(std::type_index type, std::string_view path,
                                                  std::string& error) {
  // Templates go to their own library, which is given the world and the shared error list;
  // Assets::Find takes neither.
  if (type == typeid(Template)) {
    TemplateRef found = TemplateLibrary::Get().ForField(world_, path, errors_, error);
    if (!found) error = "template " + std::string(path) + ": " + error;
    return found;
  }
  return Assets::Find(type, path, error);
}

}  // namespace engine
