/*
 * Follows objects and components from Destroy to the end of the frame, where they really go and
 * every Ref to them turns null. The fixture hangs a child with its own gadget under "thing", runs
 * one frame and clears the journal, so later entries come from the test alone. Entries read
 * "label.Callback", which lets the tests count callbacks per gadget and compare their order.
 */
#include <gtest/gtest.h>

#include "ReflectFixture.h"

namespace engine::test {
namespace {

class ObjectLifetimeTest : public ReflectTest {
 protected:
  void SetUp() override {
    ReflectTest::SetUp();
    AddChild();
  }
  // "thing" with a gadget, and a child with one, both past their first frame.
  void AddChild() {
    child = world.CreateObject("child");
    child->transform().SetParent(&thing->transform(), false);
    childGadget = child->AddComponent<Gadget>();
    childGadget->label = "child";
    gadget->label = "thing";
    // The labels are set before this frame, but creation was journalled under the default label.
    // Clearing afterwards removes both kinds of entry.
    world.Frame(0.01f);
    journal.clear();
  }
  // Replaces the pointers left over from a destroyed round. AddChild empties the journal too, so
  // counts start from zero again.
  void Rebuild() {
    thing = world.CreateObject("thing");
    gadget = thing->AddComponent<Gadget>();
    AddChild();
  }
  int Count(const std::string& entry) { return static_cast<int>(std::count(journal.begin(), journal.end(), entry)); }

  SceneObject* child = nullptr;
  Gadget* childGadget = nullptr;
};

TEST_F(ObjectLifetimeTest, RefsReadNullOnceTheFrameHasEnded) {
  Ref<SceneObject> object(thing), childRef(child);
  Ref<Gadget> component(childGadget);
  Ref<Component> asBase(component);
  Ref<SceneObject> copy = object;
  // Only the parent is destroyed; the child, its gadget and the refs held as a base type or as a
  // copy must all follow.
  world.Destroy(thing);
  EXPECT_TRUE(object);  // destruction waits for the end of the frame
  EXPECT_EQ(component.Get(), childGadget);
  world.Frame(0.01f);
  for (bool alive : {static_cast<bool>(object), static_cast<bool>(childRef), static_cast<bool>(component),
                     static_cast<bool>(asBase), static_cast<bool>(copy)})
    EXPECT_FALSE(alive);
  EXPECT_EQ(object.Get(), nullptr);
  EXPECT_TRUE(object == nullptr);
  EXPECT_EQ(static_cast<Gadget*>(component), nullptr);
  EXPECT_EQ(world.AllObjects().size(), 0u);
  EXPECT_EQ(Count("thing.OnDestroy"), 1);
  EXPECT_EQ(Count("child.OnDestroy"), 1);
}

TEST_F(ObjectLifetimeTest, DestroyingAgainOrDestroyingWhatIsGoneIsHarmless) {
  // Each row destroys "thing" itself first or second, so both gadgets are gone after one frame
  // whichever target comes first.
  struct Case {
    const char* what;
    int first, second;  // 0 the object, 1 its gadget, 2 its child
    float firstDelay = 0;
  } cases[] = {
      {"the object twice", 0, 0},
      {"object then its component", 0, 1},
      {"component then its object", 1, 0},
      {"child then parent", 2, 0},
      {"parent then child", 0, 2},
      {"later and now", 0, 0, 0.5f},
  };
  bool firstCase = true;
  for (const Case& c : cases) {
    // SetUp has already built the first round; building again would put a second "thing" in the
    // world.
    if (!firstCase) Rebuild();
    firstCase = false;
    Object* targets[] = {thing, gadget, child};
    Ref<SceneObject> ref(thing);
    world.Destroy(targets[c.first], c.firstDelay);
    // In the "later and now" row the first call waits 0.5 s and this one takes effect at the end
    // of the frame. The 60 frames below cover 1.2 s, so the delayed request comes due when its
    // target is long gone.
    world.Destroy(targets[c.second]);
    world.Frame(0.01f);
    EXPECT_FALSE(ref) << c.what;
    EXPECT_EQ(Count("thing.OnDestroy"), 1) << c.what;
    EXPECT_EQ(Count("child.OnDestroy"), 1) << c.what;
    // What is gone reads as null, and null is ignored.
    world.Destroy(ref);
    world.Destroy(nullptr);
    world.DestroyImmediate(ref);
    for (int i = 0; i < 60; ++i) world.Frame(0.02f);  // past the delayed one
    EXPECT_EQ(Count("thing.OnDestroy"), 1) << c.what;
  }
}

TEST_F(ObjectLifetimeTest, DestroyingOneComponentLeavesItsObject) {
  Ref<Gadget> ref(gadget);
  world.Destroy(gadget);
  // The pointer is still valid here, because the first call only takes effect when the frame ends.
  world.Destroy(gadget);
  world.Frame(0.01f);
  EXPECT_FALSE(ref);
  EXPECT_TRUE(thing->Alive());
  EXPECT_EQ(thing->GetComponent<Gadget>(), nullptr);
  EXPECT_EQ(thing->components().size(), 0u);
  EXPECT_EQ(Count("thing.OnDisable"), 1);
  EXPECT_EQ(Count("thing.OnDestroy"), 1);
  EXPECT_EQ(Count("child.OnDestroy"), 0);
}

TEST_F(ObjectLifetimeTest, FrameCallsKeepTheirOrderWhileBehavioursComeAndGo) {
  // Keeps the gadgets of "thing" and "child", which are still running, out of the expected lists.
  Gadget::quietUpTo = Gadget::madeCount;
  std::vector<SceneObject*> objects;
  for (const char* name : {"a", "b", "c", "d", "e", "f"}) {
    objects.push_back(world.CreateObject(name));
    objects.back()->AddComponent<Gadget>()->label = name;
  }
  // Runs one frame and returns the labels in the order their OnFrame ran, so "a.OnFrame" becomes
  // "a". Other callbacks of that frame are filtered out.
  auto frames = [&] {
    journal.clear();
    world.Frame(0.01f);
    std::vector<std::string> out;
    for (const std::string& j : journal)
      if (j.ends_with(".OnFrame")) out.push_back(j.substr(0, j.find('.')));
    return out;
  };
  EXPECT_EQ(frames(), (std::vector<std::string>{"a", "b", "c", "d", "e", "f"}));
  objects[1]->SetActive(false);
  world.Destroy(objects[3]);
  // "b" drops out at once, while "d" still gets this last frame because its destruction waits for
  // the end of it.
  EXPECT_EQ(frames(), (std::vector<std::string>{"a", "c", "d", "e", "f"}));
  objects[1]->SetActive(true);  // back at the end: the order is that of enabling
  world.CreateObject("g")->AddComponent<Gadget>()->label = "g";
  EXPECT_EQ(frames(), (std::vector<std::string>{"a", "c", "e", "f", "b", "g"}));
  // Switches off a, c and e. Index 3 is left alone, since that object no longer exists.
  for (SceneObject* o : {objects[0], objects[2], objects[4]}) o->SetActive(false);
  EXPECT_EQ(frames(), (std::vector<std::string>{"f", "b", "g"}));
}

}  // namespace
}  // namespace engine::test
