#pragma once
// A world with a gadget on "/thing" and a content context that resolves
// references by object path, offering the object first and then its components.
#include <gtest/gtest.h>

#include "Gadget.h"
#include "engine/core/Log.h"
#include "engine/reflect/TypeInfo.h"

namespace engine {
// Readable values in failure messages.
inline void PrintTo(const Value& v, std::ostream* os) { *os << v.KindName() << " " << v.ToString(); }
}  // namespace engine

namespace engine::test {

class PathContext : public LoadContext {
 public:
  explicit PathContext(World& world) : world_(world) {}
  Object* ResolveReference(std::string_view path, const std::function<bool(Object*)>& accepts,
                           std::string& error) override {
    SceneObject* o = world_.Find(path);
    if (!o) return error = "no object at " + std::string(path), nullptr;
    if (accepts(o)) return o;
    for (const auto& c : o->components())
      if (accepts(c.get())) return c.get();
    return error = "nothing of the right kind at " + std::string(path), nullptr;
  }
  std::shared_ptr<void> ResolveAsset(std::type_index, std::string_view path, std::string& error) override {
    error = "no asset " + std::string(path);
    return nullptr;
  }

 private:
  World& world_;
};

class ReflectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetStderr(false);
    Gadget::journal = &journal;
    Gadget::quietUpTo = 0;
    thing = world.CreateObject("thing");
    gadget = thing->AddComponent<Gadget>();
    journal.clear();
  }
  void TearDown() override { Gadget::journal = nullptr; }

  static const FieldInfo* Field(const Object& target, std::string_view name) {
    const FieldInfo* f = target.Type().FindField(name);
    if (!f) ADD_FAILURE() << target.Type().Name() << " has no field " << name;
    return f;
  }
  /// Sets a field from a value; the error text, empty when it was accepted.
  std::string Set(Object& target, std::string_view field, const Value& v) {
    const FieldInfo* f = Field(target, field);
    std::string error;
    if (!f) return "no field";
    bool ok = f->set(target, v, error);
    EXPECT_EQ(ok, error.empty()) << field << ": " << error;
    return error;
  }
  /// Sets a field from content JSON; the error text, empty when it was accepted.
  std::string Load(Object& target, std::string_view field, const Json& j) {
    const FieldInfo* f = Field(target, field);
    std::string error;
    if (!f) return "no field";
    bool ok = f->load(target, j, context, error);
    EXPECT_EQ(ok, error.empty()) << field << ": " << error;
    return error;
  }
  Value Get(const Object& target, std::string_view field) {
    const FieldInfo* f = Field(target, field);
    return f ? f->get(target) : Value();
  }

  World world;
  PathContext context{world};
  std::vector<std::string> journal;
  SceneObject* thing = nullptr;
  Gadget* gadget = nullptr;
};

}  // namespace engine::test
