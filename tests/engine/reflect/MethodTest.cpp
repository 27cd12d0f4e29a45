/*
 * Exercises the reflection layer through names instead of direct C++ calls: methods go through
 * InvokeByName, fields through the fixture's Set, Load and Get, and classes through TypeInfo and
 * the registry. Each test starts from the fixture's gadget on /thing with an emptied journal, so
 * journal entries show which lifecycle callbacks a reflected call set off. A refused method call
 * shows in three ways at once: a false return, a logged reason and a result still at none.
 */
#include <gtest/gtest.h>

#include "ReflectFixture.h"

namespace engine::test {
namespace {

using MethodTest = ReflectTest;

TEST_F(MethodTest, MethodsByNameConvertTheirArgumentsAndReturnResults) {
  struct Case {
    const char* method;
    ValueList args;
    Value expected;       // none for methods without a result
    const char* error;    // empty when the call goes through
  } cases[] = {
      {"Add", {2, 3}, 5, ""},
      {"Add", {2.0f, -3}, -1, ""},
      {"Add", {ParseValue("4"), ParseValue("-1")}, 3, ""},
      {"Half", {5}, 2.5f, ""},
      {"Greet", {"bob"}, std::string("hello bob"), ""},
      {"Greet", {7}, std::string("hello 7"), ""},
      {"Lift", {ParseValue("3,0,4")}, Vec3(3, 1, 4), ""},
      {"IsFlying", {}, false, ""},
      {"Fire", {}, {}, ""},
      {"SetMode", {"Fly"}, {}, ""},
      {"Add", {2}, {}, "Gadget.Add: takes 2 argument(s), got 1"},
      {"Add", {1, 2, 3}, {}, "takes 2 argument(s), got 3"},
      {"Fire", {1}, {}, "takes 0 argument(s), got 1"},
      {"Add", {2, "x"}, {}, "argument 2: expected a whole number, got text"},
      {"Add", {2.5f, 1}, {}, "argument 1: expected a whole number, got float"},
      {"Lift", {"3,0,4"}, {}, "argument 1: expected three numbers, got text"},
      {"SetMode", {"Swim"}, {}, "argument 1: unknown value 'Swim'"},
      {"Nope", {}, {}, "Gadget has no method 'Nope' (called on Gadget@/thing)"},
  };
  // All rows share one gadget, so their effects add up and the checks after the loop depend on the
  // row order. "Swim" comes after "Fly", so the mode read at the end also shows that a refused
  // argument changes nothing.
  for (const auto& c : cases) {
    LogCapture capture;
    Value result;
    bool ok = InvokeByName(*gadget, gadget->Type(), c.method, c.args, &result);
    if (*c.error) {
      EXPECT_FALSE(ok) << c.method;
      EXPECT_TRUE(capture.Contains(c.error)) << c.method << ": logged "
                                             << (capture.Lines().empty() ? "nothing" : capture.Lines().back());
      EXPECT_TRUE(result.IsNone()) << c.method;
    } else {
      EXPECT_TRUE(ok) << c.method << ": " << (capture.Lines().empty() ? "" : capture.Lines().back());
      // For Fire and SetMode the expected value is none, so this also checks that a method without
      // a result leaves the caller's value untouched.
      EXPECT_EQ(result, c.expected) << c.method << " gave " << result.ToString();
    }
  }
  EXPECT_EQ(gadget->count, 1);  // Fire went through once
  EXPECT_EQ(gadget->mode, Mode::Fly);
  EXPECT_TRUE(InvokeByName(*gadget, gadget->Type(), "IsFlying"));  // no result wanted
}

TEST_F(MethodTest, PropertiesGoThroughTheirGetterAndSetter) {
  EXPECT_EQ(Get(*gadget, "power"), Value(10));
  // An out-of-range number is accepted without an error; the setter quietly stores 100 in place of
  // 150. Only a value of the wrong kind is refused.
  EXPECT_EQ(Set(*gadget, "power", 150), "");
  EXPECT_EQ(gadget->power(), 100);  // the setter clamps
  EXPECT_EQ(Load(*gadget, "power", Json::parse("42")), "");
  EXPECT_EQ(Get(*gadget, "power"), Value(42));
  EXPECT_NE(Set(*gadget, "power", "lots").find("expected a whole number, got text"), std::string::npos);
  // Still the 42 from the load: the refused text never reached the setter.
  EXPECT_EQ(gadget->power(), 42);

  // The behaviour's own switch is a property of the base class.
  world.Frame(0.01f);
  // Drops what the frame logged, so the next comparison sees just the callback caused by switching
  // the gadget off.
  journal.clear();
  EXPECT_EQ(Set(*gadget, "enabled", false), "");
  EXPECT_FALSE(gadget->enabled());
  EXPECT_EQ(journal, (std::vector<std::string>{"gadget.OnDisable"}));
  EXPECT_EQ(Load(*gadget, "enabled", Json::parse("true")), "");
  EXPECT_TRUE(gadget->isActiveAndEnabled());
}

TEST_F(MethodTest, DerivedClassesFindTheFieldsAndMethodsOfTheirBases) {
  auto* super = world.CreateObject("super")->AddComponent<SuperGadget>();
  const TypeInfo& type = super->Type();
  // Types are compared by address, so the type reached through an instance has to be the very
  // object StaticType returns.
  EXPECT_EQ(&type, &SuperGadget::StaticType());
  EXPECT_TRUE(type.IsA(Gadget::StaticType()));
  EXPECT_TRUE(type.IsA(Behaviour::StaticType()));
  EXPECT_FALSE(Gadget::StaticType().IsA(type));
  for (const char* name : {"enabled", "speed", "targets", "power", "boost"})
    EXPECT_NE(type.FindField(name), nullptr) << name;
  EXPECT_EQ(Gadget::StaticType().FindField("boost"), nullptr);

  std::vector<std::string> names;
  for (const FieldInfo* f : type.AllFields()) names.push_back(f->name);
  // Stops the test before front() and back() could touch an empty vector.
  ASSERT_GE(names.size(), 3u);
  EXPECT_EQ(names.front(), "enabled");  // bases first
  EXPECT_EQ(names.back(), "boost");

  // The whole number 4 is accepted for speed, and Boosted then answers with the float 8. Add is
  // called through the derived type in the same way, with no cast to the base.
  EXPECT_EQ(Set(*super, "speed", 4), "");
  Value result;
  ASSERT_TRUE(InvokeByName(*super, type, "Boosted", {}, &result));
  EXPECT_EQ(result, Value(8.0f));
  ASSERT_TRUE(InvokeByName(*super, type, "Add", ValueList{1, 1}, &result));
  EXPECT_EQ(result, Value(2));
}

TEST_F(MethodTest, TheRegistryMakesComponentsByClassName) {
  const TypeInfo* type = TypeRegistry::Get().Find("Gadget");
  // An ASSERT, because the pointer is dereferenced below to make the component.
  ASSERT_EQ(type, &Gadget::StaticType());
  EXPECT_EQ(TypeRegistry::Get().Find("NoSuchClass"), nullptr);
  Component* made = world.CreateObject("made")->AddComponent(*type);
  ASSERT_NE(dynamic_cast<Gadget*>(made), nullptr);
  // Both callbacks run inside AddComponent, in this order and before any frame. The fixture's own
  // gadget adds nothing here, as its entries were cleared in SetUp.
  EXPECT_EQ(journal, (std::vector<std::string>{"gadget.OnCreate", "gadget.OnEnable"}));

  LogCapture capture;
  EXPECT_EQ(thing->AddComponent(Behaviour::StaticType()), nullptr);  // abstract
  EXPECT_TRUE(capture.Contains("cannot add a component of class Behaviour to /thing"));
  EXPECT_EQ(thing->AddComponent(Object::StaticType()), nullptr);
  // The one component is the fixture's gadget, so neither refused class left anything behind.
  EXPECT_EQ(thing->components().size(), 1u);
}

}  // namespace
}  // namespace engine::test
