/*
 * Checks how registered fields are written, from values through Set and from content JSON through
 * Load, and how they read back through Get. Most cases sit in two tables that run against one
 * gadget and end in Check, which tells acceptance from refusal by whether the case names an error.
 * Rotations and references to destroyed objects have tests of their own, because they need a
 * tolerance or a change in the world.
 */
#include <gtest/gtest.h>

#include "ReflectFixture.h"

namespace engine::test {
namespace {

// A field set from a value (console, copying) or from content JSON: either it
// reads back as `expected`, or it is refused with an error containing `error`
// and keeps its old value.
struct Case {
  const char* field;
  Value in;
  // Left empty in refused cases, where Check compares with the value read beforehand instead.
  Value expected;
  // An empty text means that the value must be accepted.
  const char* error = "";
};

struct JsonCase {
  const char* field;
  const char* json;
  Value expected;
  const char* error = "";
};

// Puts the kind before the text, so a failure message can tell values apart that print alike but
// differ in kind.
std::string Text(const Value& v) { return v.KindName() + " " + v.ToString(); }

class FieldCodecTest : public ReflectTest {
 protected:
  void SetUp() override {
    ReflectTest::SetUp();
    other = world.CreateObject("other");
    // With a gadget on it, `other` can serve as an object for `target` and lead to a component for
    // `buddy`. `bare` gets none, so that a path to it fails for `buddy`.
    otherGadget = other->AddComponent<Gadget>();
    bare = world.CreateObject("bare");
  }

  // `before` must be read ahead of the write, since it is the only record of what a refused write
  // has to leave in place.
  template <class C>
  void Check(const C& c, const std::string& error, const Value& before) {
    std::string what = c.field;
    // Case has no `json` and JsonCase has no `in`, so the choice must be made at compile time;
    // with a plain if, neither instantiation would compile.
    if constexpr (std::is_same_v<C, JsonCase>) {
      what += std::string(" from ") + c.json;
    } else {
      what += " from " + Text(c.in);
    }
    Value after = Get(*gadget, c.field);
    // Looks at the first character, which is the terminating zero when no error is expected.
    if (*c.error) {
      // Only part of the message has to match, so a case may name just the beginning, such as
      // "expected a colour".
      EXPECT_NE(error.find(c.error), std::string::npos) << what << ": got error '" << error << "'";
      EXPECT_EQ(after, before) << what << ": changed although refused";
    } else {
      EXPECT_EQ(error, "") << what;
      EXPECT_EQ(after, c.expected) << what << ": reads " << Text(after);
    }
  }

  SceneObject* other = nullptr;
  Gadget* otherGadget = nullptr;
  SceneObject* bare = nullptr;
};

TEST_F(FieldCodecTest, ValuesOfEveryKind) {
  // Both pointers are turned into Object* here, the same type that the null references in the
  // table are cast to.
  Object* otherObject = other;
  Object* otherComponent = otherGadget;
  // Conversions that lose nothing are accepted: 1 for a flag, 3.0 for a count, 12 as the text
  // "12". In "#ff8000" the middle byte is 0x80 = 128, hence 128 / 255, and alpha is 1 when not
  // given. Enums read back as ints, and Plain has no registered names, so 1 is accepted but "One"
  // is refused.
  const Case cases[] = {
      {"flag", true, true},
      {"flag", 1, true},
      {"flag", 0, false},
      {"flag", 2, {}, "expected true or false, got int"},
      {"flag", "yes", {}, "expected true or false, got text"},
      {"count", 5, 5},
      {"count", 3.0f, 3},
      {"count", 2.5f, {}, "expected a whole number, got float"},
      {"count", true, {}, "expected a whole number, got bool"},
      {"count", "7", {}, "expected a whole number, got text"},
      {"speed", 1.5f, 1.5f},
      {"speed", 2, 2.0f},
      {"speed", true, {}, "expected a number, got bool"},
      {"speed", Vec3(1, 2, 3), {}, "expected a number, got Vec3"},
      {"label", "hi there", std::string("hi there")},
      {"label", 12, std::string("12")},
      {"label", 1.5f, std::string("1.5")},
      {"label", Vec3(1, 2, 3), {}, "expected text, got Vec3"},
      {"size", Vec2(1, 2), Vec2(1, 2)},
      {"size", Vec3(1, 2, 3), {}, "expected two numbers, got Vec3"},
      {"offset", Vec3(3, 0, 4), Vec3(3, 0, 4)},
      {"offset", 5, {}, "expected three numbers, got int"},
      {"weights", Vec4(1, 2, 3, 4), Vec4(1, 2, 3, 4)},
      {"weights", Color{0.5f, 0, 1, 1}, Vec4(0.5f, 0, 1, 1)},
      {"weights", Vec3(1, 2, 3), {}, "expected four numbers, got Vec3"},
      {"turn", math::Identity(), math::Identity()},
      {"turn", "north", {}, "expected Euler angles x,y,z, got text"},
      {"tint", Vec3(1, 0, 0), Color{1, 0, 0, 1}},
      {"tint", Vec4(0, 1, 0, 0.5f), Color{0, 1, 0, 0.5f}},
      {"tint", "#ff8000", Color{1, 128 / 255.0f, 0, 1}},
      {"tint", "#00FF0080", Color{0, 1, 0, 128 / 255.0f}},
      {"tint", "#ff80", {}, "expected a colour"},
      {"tint", "red", {}, "expected a colour"},
      {"tint", 1, {}, "expected a colour r,g,b[,a], got int"},
      {"mode", 2, static_cast<int>(Mode::Fly)},
      {"mode", "Run", static_cast<int>(Mode::Run)},
      {"mode", 1.0f, static_cast<int>(Mode::Run)},
      {"mode", "Walk", {}, "unknown value 'Walk'"},
      {"mode", 2.5f, {}, "expected a whole number, got float"},
      {"plain", 1, 1},
      {"plain", "One", {}, "unknown value 'One'"},
      {"target", otherObject, otherObject},
      {"target", Value(), Value(static_cast<Object*>(nullptr))},
      {"target", otherComponent, {}, "the object is of the wrong kind"},
      {"target", 5, {}, "expected an object, got int"},
      {"buddy", otherComponent, otherComponent},
      {"buddy", otherObject, {}, "the object is of the wrong kind"},
      {"numbers", ValueList{1, 2, 3}, ValueList{1, 2, 3}},
      {"numbers", ValueList{}, ValueList{}},
      {"numbers", ValueList{1, "x"}, {}, "item 1: expected a whole number, got text"},
      {"numbers", 5, {}, "expected a list, got int"},
      {"targets", ValueList{otherObject, Value()}, ValueList{otherObject, static_cast<Object*>(nullptr)}},
      {"targets", ValueList{otherComponent}, {}, "item 0: the object is of the wrong kind"},
  };
  for (const Case& c : cases) {
    // The cases share one gadget, so the old value is whatever the last accepted case left: the
    // flag set to 2 must still read false from the case before it.
    Value before = Get(*gadget, c.field);
    std::string error = Set(*gadget, c.field, c.in);
    Check(c, error, before);
  }
}

TEST_F(FieldCodecTest, RotationsAreSetAsEulerAnglesOrAsAQuaternion) {
  // Rotations are compared by the angle between them, because converting from Euler angles rounds
  // and exact equality could fail.
  EXPECT_EQ(Set(*gadget, "turn", Vec3(0, 90, 0)), "");
  EXPECT_LT(math::Angle(gadget->turn, math::Euler(0, 90, 0)), 0.01f);
  EXPECT_EQ(Set(*gadget, "turn", ParseValue("30,0,0")), "");
  EXPECT_LT(math::Angle(gadget->turn, math::Euler(30, 0, 0)), 0.01f);
  // The length of (0, 0, 0, 2) is 2, and dividing by it gives (0, 0, 0, 1), the identity.
  EXPECT_EQ(Set(*gadget, "turn", Vec4(0, 0, 0, 2)), "");  // x, y, z, w; normalised
  EXPECT_LT(math::Angle(gadget->turn, math::Identity()), 0.01f);
  // Three numbers are taken as Euler angles, and -90 must give the same rotation as 270.
  EXPECT_EQ(Load(*gadget, "turn", Json::parse("[0, -90, 0]")), "");
  EXPECT_LT(math::Angle(gadget->turn, math::Euler(0, 270, 0)), 0.01f);
  // Four numbers are taken as a quaternion. A turn of 90 degrees about y has sin 45 = cos 45 =
  // 0.7071068 as its y and w.
  EXPECT_EQ(Load(*gadget, "turn", Json::parse("[0, 0.7071068, 0, 0.7071068]")), "");
  EXPECT_LT(math::Angle(gadget->turn, math::Euler(0, 90, 0)), 0.01f);
  EXPECT_NE(Load(*gadget, "turn", Json::parse("[1, 2]")).find("expected Euler angles [x, y, z], got a list of 2"),
            std::string::npos);
}

TEST_F(FieldCodecTest, ContentJsonOfEveryKind) {
  Object* otherObject = other;
  Object* otherComponent = otherGadget;
  // JSON is held to stricter types than values are: 1 is no flag and 5 is no text, though -3.0
  // still counts as whole. 3000000000 is refused because it lies beyond the largest 32-bit int,
  // 2147483647. For references both null and the empty path clear the field, and a path given to
  // `buddy` finds the gadget on the object it names.
  const JsonCase cases[] = {
      {"flag", "true", true},
      {"flag", "1", {}, "expected true or false, got a number"},
      {"count", "3", 3},
      {"count", "-3.0", -3},
      {"count", "3.5", {}, "expected a whole number, got a number"},
      {"count", "\"3\"", {}, "expected a whole number, got text"},
      {"count", "3000000000", {}, "whole number"},
      {"count", "-3000000000", {}, "whole number"},
      {"speed", "1.5", 1.5f},
      {"speed", "2", 2.0f},
      {"speed", "\"fast\"", {}, "expected a number, got text"},
      {"speed", "null", {}, "expected a number, got null"},
      {"label", "\"x\"", std::string("x")},
      {"label", "5", {}, "expected text, got a number"},
      {"size", "[1, 2]", Vec2(1, 2)},
      {"size", "[1]", {}, "expected a list of 2 numbers, got a list of 1"},
      {"offset", "[3, 0, 4]", Vec3(3, 0, 4)},
      {"offset", "[1, 2]", {}, "expected a list of 3 numbers, got a list of 2"},
      {"offset", "[1, \"a\", 3]", {}, "expected a list of 3 numbers"},
      {"offset", "{\"x\": 1}", {}, "got an object"},
      {"weights", "[1, 2, 3, 4]", Vec4(1, 2, 3, 4)},
      {"tint", "[1, 0, 0]", Color{1, 0, 0, 1}},
      {"tint", "[1, 0, 0, 0.5]", Color{1, 0, 0, 0.5f}},
      {"tint", "\"#ff8000\"", Color{1, 128 / 255.0f, 0, 1}},
      {"tint", "\"#FF800080\"", Color{1, 128 / 255.0f, 0, 128 / 255.0f}},
      {"tint", "\"ff8000\"", {}, "expected a colour [r, g, b, a] or \"#rrggbb\", got text"},
      {"tint", "\"#gg8000\"", {}, "expected a colour"},
      {"tint", "[2]", {}, "expected a colour [r, g, b, a] or \"#rrggbb\", got a list of 1"},
      {"mode", "1", static_cast<int>(Mode::Run)},
      {"mode", "\"Fly\"", static_cast<int>(Mode::Fly)},
      {"mode", "\"Walk\"", {}, "unknown value 'Walk'"},
      {"mode", "1.5", {}, "expected a whole number, got a number"},
      {"mode", "true", {}, "expected a whole number, got true/false"},
      {"plain", "1", 1},
      {"plain", "\"One\"", {}, "unknown value 'One'"},
      {"target", "\"/other\"", otherObject},
      {"target", "null", Value(static_cast<Object*>(nullptr))},
      {"target", "\"\"", Value(static_cast<Object*>(nullptr))},
      {"target", "5", {}, "expected a path, got a number"},
      {"target", "\"/nobody\"", {}, "no object at /nobody"},
      {"buddy", "\"/other\"", otherComponent},
      {"buddy", "\"/bare\"", {}, "nothing of the right kind at /bare"},
      {"numbers", "[1, 2, 3]", ValueList{1, 2, 3}},
      {"numbers", "[1, \"x\"]", {}, "item 1: expected a whole number, got text"},
      {"numbers", "5", {}, "expected a list, got a number"},
      {"targets", "[\"/other\", null]", ValueList{otherObject, static_cast<Object*>(nullptr)}},
      {"targets", "[\"/other\", \"/nobody\"]", {}, "item 1: no object at /nobody"},
  };
  for (const JsonCase& c : cases) {
    Value before = Get(*gadget, c.field);
    std::string error = Load(*gadget, c.field, Json::parse(c.json));
    Check(c, error, before);
  }
}

TEST_F(FieldCodecTest, ReferencesReadNullOnceTheirObjectIsGone) {
  // Both references must really be set first. They are null by default, so the checks at the end
  // would otherwise pass without testing anything.
  ASSERT_EQ(Load(*gadget, "target", Json::parse("\"/other\"")), "");
  ASSERT_EQ(Load(*gadget, "buddy", Json::parse("\"/other\"")), "");
  world.Destroy(other);
  // The frame carries out the destruction that was requested on the line before.
  world.Frame(0.01f);
  EXPECT_EQ(Get(*gadget, "target"), Value(static_cast<Object*>(nullptr)));
  EXPECT_EQ(Get(*gadget, "buddy").ToString(), "null");
}

}  // namespace
}  // namespace engine::test
