// Targets and field paths, driven through get, set and call.
#include "ConsoleFixture.h"
#include "engine/console/ObjectLookup.h"

namespace engine::test {
namespace {

// Each test starts with Town, its child Car.001 carrying `gauge`, and a separate root object Other
// carrying `other`. Two gauges in the world let a test tell which one a target picked, by its
// label or by the pointer.
class FieldPathTest : public ConsoleTest {
 protected:
  void SetUp() override {
    ConsoleTest::SetUp();
    town = world.CreateObject("Town");
    // The dot in this name is also the field separator, so a target such as
    // `Gauge@/Town/Car.001.level` works only when the object's name is matched before the fields
    // are split off.
    car = world.CreateObject("Car.001");
    // Car.001 is never moved or scaled itself, so its world position and scale are Town's; later
    // expectations rest on that.
    car->transform().SetParent(&town->transform());
    // Made before `other`, so a bare `Gauge` in a command means this one while both are active.
    gauge = car->AddComponent<Gauge>();
    other = world.CreateObject("Other")->AddComponent<Gauge>();
    other->label = "other";
  }

  SceneObject* town;
  SceneObject* car;
  Gauge* gauge;
  Gauge* other;
};

TEST_F(FieldPathTest, AClassNameNamesItsFirstActiveComponentElseAnInactiveOne) {
  // `gauge` was made first, but with its object off the active `other` has to win over it.
  car->SetActive(false);
  EXPECT_EQ(FindComponentOfType(world, Gauge::StaticType()), other);
  EXPECT_EQ(Out("get Gauge.label"), "other");
  // Now no gauge is active and the lookup falls back to an inactive one. Which of the two it gives
  // is left open.
  other->object().SetActive(false);
  EXPECT_NE(FindComponentOfType(world, Gauge::StaticType()), nullptr);
  world.CreatePrototype("Template")->AddComponent<Marker>();
  EXPECT_EQ(FindComponentOfType(world, Marker::StaticType()), nullptr);  // originals never count
  EXPECT_EQ(Err("get Marker.id"), "error: get: there is no Marker in the scene");
}

TEST_F(FieldPathTest, ClassAtPathAndAtPathNameAComponentAndAnObjectEvenWithDotsInNames) {
  gauge->level = 2.5f;
  EXPECT_EQ(Out("get Gauge@/Town/Car.001.level"), "2.5");
  EXPECT_EQ(Out("get @/Town/Car.001.name"), "Car.001");
  EXPECT_EQ(Out("get @Other.Gauge.label"), "other");  // a plain name, then a component by class
  // A target without a field prints as its own class and path.
  EXPECT_EQ(Out("get Gauge@/Town/Car.001"), "Gauge@/Town/Car.001");
  // The three messages tell the stages apart: no object at the path, an object without the class,
  // and a class name that is not known at all.
  EXPECT_EQ(Err("get @/Town/Bus.name"), "error: get: no object '/Town/Bus'");
  EXPECT_EQ(Err("get Marker@/Town.id"), "error: get: /Town has no Marker");
  EXPECT_EQ(Err("get Nothing@/Town.id"), "error: get: unknown class 'Nothing'");
}

// "Class@nearest:TAG": measured from the object tagged "Player", or from the
// main camera while the player's object is switched off; only active objects
// that carry the class count. "count" counts components or tags of active objects.
TEST_F(FieldPathTest, NearestTaggedTargetsAndCountsSeeOnlyActiveObjects) {
  // Places a tagged object for the distance checks. The label repeats the object's name, so a
  // printed label shows which gauge was chosen.
  auto person = [&](const char* name, Vec3 at, bool withGauge) {
    SceneObject* o = world.CreateObject(name);
    o->tag = "PPL";
    o->transform().SetPosition(at);
    if (withGauge) o->AddComponent<Gauge>()->label = name;
    return o;
  };
  // The player is given no position; the expected winners are those nearest the origin, so the x
  // values below read as distances from the player.
  SceneObject* player = world.CreateObject("Player");
  player->tag = "Player";
  SceneObject* eyes = world.CreateObject("Eyes");
  eyes->tag = "MainCamera";
  eyes->transform().SetPosition(Vec3(100, 0, 0));
  person("Bare", Vec3(1, 0, 0), false);  // nearest, but without the class
  person("Near", Vec3(3, 0, 0), true);
  // At 2 this one is nearer than Near at 3 and carries a gauge too, so only being switched off
  // keeps it from being chosen.
  SceneObject* off = person("Off", Vec3(2, 0, 0), true);
  off->SetActive(false);
  person("Far", Vec3(90, 0, 0), true);

  EXPECT_EQ(Out("get Gauge@nearest:PPL.label"), "Near");
  EXPECT_EQ(Out("get @nearest:PPL.name"), "Bare");
  // A call takes the same kind of target as a get. The hit has to land on Near, which the next
  // line reads back by plain path.
  Run({"call Gauge@nearest:PPL.Hit"});
  EXPECT_EQ(Out("get Gauge@/Near.hits"), "1");
  player->SetActive(false);  // driving: measured from the camera
  // From the camera at x 100, Far is 10 away and Near is 97 away, so the order turns round.
  EXPECT_EQ(Out("get Gauge@nearest:PPL.label"), "Far");
  EXPECT_EQ(Err("get Gauge@nearest:Car.label"), "error: get: no active object tagged 'Car' with a Gauge");

  EXPECT_EQ(Out("count Gauge"), "4");  // Car.001, Other, Near and Far; Off is switched off
  // Bare, Near and Far. A tag count needs no gauge, so Bare is in it, while Off is not.
  EXPECT_EQ(Out("count tag:PPL"), "3");
  EXPECT_EQ(Err("count Nothing"), "error: count: unknown class 'Nothing'");
}

TEST_F(FieldPathTest, PathsGoThroughReferencesAndTheOwningObject) {
  // One reference leads to a component and the other to an object; a path may step through either
  // kind and carry on with the fields of what it reaches.
  other->buddy = gauge;
  other->target = town;
  gauge->label = "mine";
  town->transform().SetPosition(Vec3(3, 0, 4));
  EXPECT_EQ(Out("get Gauge@/Other.buddy.label"), "mine");
  EXPECT_EQ(Out("get Gauge@/Other.buddy"), "Gauge@/Town/Car.001");
  EXPECT_EQ(Out("get Gauge@/Other.target.transform.position"), "3 0 4");
  // `object` steps from a component to its owner. Car.001 has no offset of its own, so it stands
  // where Town does, at 3 0 4.
  EXPECT_EQ(Out("get Gauge@/Other.buddy.object.transform.position"), "3 0 4");
  EXPECT_EQ(Out("get Gauge@/Other.buddy.transform.object.name"), "Car.001");

  // Writing follows references as reading does: the first command changes `gauge` and the second
  // moves Town, while `other` itself keeps its values.
  Run({"set Gauge@/Other.buddy.level 7", "set Gauge@/Other.target.transform.position 1,2,3"});
  EXPECT_FLOAT_EQ(gauge->level, 7);
  EXPECT_EQ(town->transform().position(), Vec3(1, 2, 3));

  // The message names the part of the path that was null, `Gauge@/Other.buddy`, and not the whole
  // path that was asked for.
  other->buddy = nullptr;
  EXPECT_EQ(Err("get Gauge@/Other.buddy.level"), "error: get: Gauge@/Other.buddy is null");
  EXPECT_EQ(Err("get Gauge@/Other.label.x"), "error: get: Gauge@/Other.label is text, not a reference");
}

TEST_F(FieldPathTest, ObjectFieldsReadAndWriteTheObjectAndItsTransform) {
  // Vectors are written with commas and no spaces, since spaces part the arguments of a command.
  // Output uses spaces instead.
  Run({"set Gauge@/Other.object.active false", "set @/Town.tag Finish", "set @/Town.layer 2",
       "set @/Town.transform.rotation 0,90,0", "set @/Town.transform.localScale 2,2,2"});
  EXPECT_TRUE(errors.empty()) << errors.front();
  EXPECT_FALSE(other->object().activeSelf());
  EXPECT_EQ(town->tag, "Finish");
  EXPECT_EQ(town->layer(), 2);
  EXPECT_EQ(Out("get @/Town.transform.eulerAngles"), "0 90 0");
  // A passing `expect` reports nothing, hence the empty error. A turn of 90 degrees about y
  // carries 0,0,1 to 1,0,0.
  EXPECT_EQ(Err("expect @/Town.transform.forward == 1,0,0"), "");
  // The child's own scale is untouched, so 1 times Town's 2 gives 2 on each axis.
  EXPECT_EQ(Out("get @/Town/Car.001.transform.lossyScale"), "2 2 2");
  EXPECT_EQ(Out("get Gauge@/Other.object.active"), "false");  // inactive objects are still found
  EXPECT_EQ(Err("set @/Town.transform.forward 0,0,1"), "error: set: @/Town.transform.forward is read-only");
  EXPECT_EQ(Err("set @/Town.layer 40"), "error: set @/Town.layer: a layer is a number 0 to 31 or a layer name, not 40");
}

TEST_F(FieldPathTest, OneAxisOfAVectorReadsAndWritesOnItsOwn) {
  // The second command depends on the first: it replaces only y, so 1,2,3 becomes 1,5,3.
  Run({"set @/Town.transform.position 1,2,3", "set @/Town.transform.position.y 5"});
  EXPECT_TRUE(errors.empty()) << errors.front();
  EXPECT_EQ(Out("get @/Town.transform.position"), "1 5 3");
  EXPECT_EQ(Out("get @/Town.transform.position.z"), "3");
  EXPECT_EQ(Err("expect @/Town.transform.position.x > 0.5"), "");
  // A single axis is as read-only as the vector it belongs to.
  EXPECT_EQ(Err("set @/Town.transform.forward.x 1"), "error: set: @/Town.transform.forward.x is read-only");
  // Here and on the next line just the presence of an error is checked, not its wording.
  EXPECT_NE(Err("get @/Town.transform.position.q"), "");
  EXPECT_NE(Err("get @/Town.tag.x"), "");  // not a vector
}

TEST_F(FieldPathTest, RegisteredFieldsConvertTheirValuesAndRotationsReadAsEulerDegrees) {
  // The quotes keep `two words` together as one argument. A reference field takes a target, here
  // the object Other.
  Run({"set Gauge.count 4", "set Gauge.offset 3,0,4", R"(set Gauge.label "two words")",
       "set Gauge.turn 0,45,0", "set Gauge.enabled false", "set Gauge.target @/Other"});
  EXPECT_TRUE(errors.empty()) << errors.front();
  EXPECT_EQ(gauge->count, 4);
  EXPECT_EQ(gauge->offset, Vec3(3, 0, 4));
  EXPECT_EQ(gauge->label, "two words");
  EXPECT_FALSE(gauge->enabled());
  EXPECT_EQ(gauge->target.Get(), &other->object());
  EXPECT_EQ(Out("get Gauge.turn"), "0 45 0");
  EXPECT_EQ(Out("get Gauge.offset"), "3 0 4");
  // The word `null` empties a reference field.
  Run({"set Gauge.target null"});
  EXPECT_EQ(gauge->target.Get(), nullptr);

  // A fraction is refused for a whole-number field, not cut down to 1.
  EXPECT_EQ(Err("set Gauge.count 1.5"), "error: set Gauge.count: expected a whole number, got float");
  EXPECT_NE(Err("set Gauge.offset 1,2").find("set Gauge.offset:"), std::string::npos);
  // The message gives the full path of the component that the bare class name was resolved to.
  EXPECT_EQ(Err("get Gauge.nothing"), "error: get: Gauge@/Town/Car.001 has no field 'nothing'");
}

TEST_F(FieldPathTest, CallsRegisteredMethodsAndPrintsTheirResults) {
  EXPECT_EQ(Out("call Gauge.Add 2 3"), "5");
  EXPECT_EQ(Out(R"(call Gauge@/Other.Greet "the town")"), "hello the town");
  // A failed call prints nothing, so its message has to be read from `errors` before another
  // command can add to it.
  EXPECT_EQ(Out("call Gauge@/Other.buddy.Hit"), "");  // null buddy: an error, nothing printed
  EXPECT_EQ(errors.back(), "error: call: Gauge@/Other.buddy is null");
  EXPECT_EQ(Out("call Gauge.Hit"), "");
  // Exactly 1: the call through the null buddy above must not have reached this gauge.
  EXPECT_EQ(gauge->hits, 1);
  EXPECT_EQ(Err("call Gauge.Add 2"), "error: call: Gauge.Add: takes 2 argument(s), got 1");
  // Arguments are counted from 1 in messages, so the `x` is argument 2.
  EXPECT_EQ(Err("call Gauge.Add 2 x"), "error: call: Gauge.Add: argument 2: expected a whole number, got text");
  EXPECT_EQ(Err("call Gauge.Explode"), "error: call: Gauge has no method 'Explode'");
  EXPECT_EQ(Err("call Gauge"), "error: call: 'Gauge' names no method (TARGET.Method)");
}

}  // namespace
}  // namespace engine::test
