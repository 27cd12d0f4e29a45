/*
 * Checks that instantiating an object copies its whole tree: transforms, components, registered
 * fields and references, with references inside the tree redirected to the copy. Lifecycle calls
 * are followed through the journal that gadgets write to, and quietUpTo silences the originals so
 * that its lines come from copies alone. The second half covers prototypes, which get no lifecycle
 * calls and are not found by searches, while copies made from them outside a prototype are live.
 */
#include <gtest/gtest.h>

#include "../math/MathExpect.h"
#include "ReflectFixture.h"

namespace engine::test {
namespace {

// A car with a door and a switched-off handle, all with gadgets whose references
// point inside the tree (down, up and to themselves) and out of it (the garage).
class CopyTest : public ReflectTest {
 protected:
  void SetUp() override {
    ReflectTest::SetUp();
    garage = world.CreateObject("garage");
    car = world.CreateObject("car");
    door = world.CreateObject("door");
    handle = world.CreateObject("handle");
    door->transform().SetParent(&car->transform(), false);
    handle->transform().SetParent(&door->transform(), false);
    car->transform().SetPosition({5, 0, 0});
    door->tag = "CDoor";
    door->SetLayer(8);
    door->transform().SetLocalPosition({1, 0, 0});
    door->transform().SetLocalRotation(math::Euler(0, 30, 0));
    door->transform().SetLocalScale(Vec3(2));
    handle->SetActive(false);

    // The plain gadget is added before the SuperGadget, which is a Gadget too. The tests rely on
    // this order when GetComponent<Gadget>() has to return the plain one.
    carGadget = Make(car, "car");
    carSuper = car->AddComponent<SuperGadget>();
    carSuper->label = "car-super";
    carSuper->boost = 5;
    // A disabled component shows a difference in the journal: its copy gets OnCreate but neither
    // OnEnable, OnStart nor OnFrame.
    carSuper->SetEnabled(false);
    doorGadget = Make(door, "door");
    handleGadget = Make(handle, "handle");

    carGadget->speed = 3;
    carGadget->numbers = {1, 2};
    carGadget->tint = Color{1, 0, 0, 1};
    carGadget->mode = Mode::Run;
    carGadget->target = door;
    carGadget->buddy = doorGadget;
    // The list mixes a child, an outside object and the root itself, so each item has to be
    // redirected or kept on its own.
    carGadget->targets = {door, garage, car};
    doorGadget->target = garage;
    doorGadget->buddy = carGadget;
    handleGadget->target = car;
    handleGadget->buddy = handleGadget;
    // Lets the originals go through their own start and first frame before the journal is cleared.
    world.Frame(0.01f);
    journal.clear();
    // Serials come from madeCount as gadgets are constructed, so those made so far are at or below
    // this limit, and the next one made is above it.
    Gadget::quietUpTo = Gadget::madeCount;  // from here on only copies speak
  }

  Gadget* Make(SceneObject* o, const char* label) {
    auto* g = o->AddComponent<Gadget>();
    // The label becomes the first half of the journal entries, as in "door.OnStart".
    g->label = label;
    return g;
  }

  SceneObject* garage = nullptr;
  SceneObject* car = nullptr;
  SceneObject* door = nullptr;
  SceneObject* handle = nullptr;
  Gadget* carGadget = nullptr;
  SuperGadget* carSuper = nullptr;
  Gadget* doorGadget = nullptr;
  Gadget* handleGadget = nullptr;
};

TEST_F(CopyTest, CopiesTheTreeWithItsComponentsAndRegisteredFields) {
  // The given pose replaces the root's own position of (5, 0, 0), while the children keep their
  // local poses.
  SceneObject* copy = world.Instantiate(*car, Vec3(0, 0, 50), math::Euler(0, 90, 0));
  ASSERT_NE(copy, car);
  EXPECT_TRUE(VecNear(copy->transform().position(), {0, 0, 50}));
  EXPECT_TRUE(SameRotation(copy->transform().rotation(), math::Euler(0, 90, 0)));
  EXPECT_EQ(copy->transform().parent(), nullptr);
  EXPECT_EQ(copy->scene(), world.ActiveScene());

  Transform* copyDoor = copy->transform().Find("door");
  ASSERT_NE(copyDoor, nullptr);
  Transform* copyHandle = copyDoor->Find("handle");
  ASSERT_NE(copyHandle, nullptr);
  EXPECT_EQ(copyDoor->object().tag, "CDoor");
  EXPECT_EQ(copyDoor->object().layer(), 8);
  EXPECT_TRUE(VecNear(copyDoor->localPosition(), {1, 0, 0}));
  EXPECT_TRUE(SameRotation(copyDoor->localRotation(), math::Euler(0, 30, 0)));
  EXPECT_TRUE(VecNear(copyDoor->localScale(), Vec3(2)));
  // A turn of 90 degrees about y takes the door's local (1, 0, 0) to (0, 0, -1), so it ends up at
  // z = 50 - 1 = 49.
  EXPECT_TRUE(VecNear(copyDoor->position(), {0, 0, 49}));
  // The handle's own switch is copied, and it does not affect the door above it.
  EXPECT_FALSE(copyHandle->object().activeSelf());
  EXPECT_TRUE(copyDoor->object().activeInHierarchy());

  auto* g = copy->GetComponent<Gadget>();
  ASSERT_NE(g, nullptr);
  EXPECT_NE(g, carGadget);
  EXPECT_EQ(g->label, "car");
  EXPECT_EQ(g->speed, 3);
  EXPECT_EQ(g->numbers, (std::vector<int>{1, 2}));
  EXPECT_EQ(g->tint, (Color{1, 0, 0, 1}));
  EXPECT_EQ(g->mode, Mode::Run);
  auto* s = copy->GetComponent<SuperGadget>();
  ASSERT_NE(s, nullptr);
  // Guards against both lookups giving the same component, which could happen because a
  // SuperGadget also matches Gadget.
  EXPECT_NE(static_cast<Gadget*>(s), g);
  EXPECT_EQ(s->boost, 5);
  EXPECT_FALSE(s->enabled());
  // Two components on the original must give exactly two here, with none lost or added twice.
  EXPECT_EQ(copy->components().size(), 2u);
  EXPECT_EQ(copyHandle->object().GetComponent<Gadget>()->label, "handle");
  // The original is as it was.
  EXPECT_EQ(car->transform().childCount(), 1);
  EXPECT_TRUE(VecNear(car->transform().position(), {5, 0, 0}));
}

TEST_F(CopyTest, ReferencesInsideTheTreePointIntoTheCopyAndOutsideOnesStay) {
  SceneObject* copy = world.Instantiate(*car);
  SceneObject* copyDoor = &copy->transform().Find("door")->object();
  SceneObject* copyHandle = &copy->transform().Find("door/handle")->object();
  auto* g = copy->GetComponent<Gadget>();
  auto* dg = copyDoor->GetComponent<Gadget>();
  auto* hg = copyHandle->GetComponent<Gadget>();

  EXPECT_EQ(g->target.Get(), copyDoor);  // down the tree
  EXPECT_EQ(g->buddy.Get(), dg);
  // Has to stop the test on a wrong size, because the items are indexed below.
  ASSERT_EQ(g->targets.size(), 3u);
  EXPECT_EQ(g->targets[0].Get(), copyDoor);
  EXPECT_EQ(g->targets[1].Get(), garage);  // outside: kept
  EXPECT_EQ(g->targets[2].Get(), copy);    // the root itself
  EXPECT_EQ(dg->target.Get(), garage);
  EXPECT_EQ(dg->buddy.Get(), g);           // up the tree
  EXPECT_EQ(hg->target.Get(), copy);
  EXPECT_EQ(hg->buddy.Get(), hg);          // itself
  // The original still points into the original.
  EXPECT_EQ(carGadget->target.Get(), door);
  // Redirecting must write to the copied fields only; a change here would mean that the copy had
  // altered its source.
  EXPECT_EQ(doorGadget->buddy.Get(), carGadget);
  EXPECT_EQ(handleGadget->buddy.Get(), handleGadget);
}

TEST_F(CopyTest, CopyIsCreatedAndEnabledAtOnceAndStartedBeforeItsFirstFrame) {
  SceneObject* copy = world.Instantiate(*car);
  // Parents come before children, and components follow the order in which they were added. The
  // disabled car-super has no OnEnable, and the inactive handle has no entry at all.
  EXPECT_EQ(journal, (std::vector<std::string>{"car.OnCreate", "car.OnEnable", "car-super.OnCreate",
                                               "door.OnCreate", "door.OnEnable"}));
  EXPECT_TRUE(copy->GetComponent<Gadget>()->buddySetAtCreate);  // fields are in place before OnCreate
  journal.clear();
  world.Frame(0.01f);
  // Both OnStart calls come before the first OnFrame, even though they belong to different
  // objects.
  EXPECT_EQ(journal, (std::vector<std::string>{"car.OnStart", "door.OnStart", "car.OnFrame", "door.OnFrame"}));
  journal.clear();
  copy->transform().Find("door/handle")->object().SetActive(true);
  // An object copied while inactive gets its OnCreate only when it is first switched on, and then
  // at once, without waiting for a frame.
  EXPECT_EQ(journal, (std::vector<std::string>{"handle.OnCreate", "handle.OnEnable"}));
}

TEST_F(CopyTest, ASwitchedOffOriginalGivesASwitchedOffCopy) {
  car->SetActive(false);
  journal.clear();
  SceneObject* copy = world.Instantiate(*car);
  EXPECT_FALSE(copy->activeSelf());
  EXPECT_FALSE(copy->activeInHierarchy());
  // A whole frame passes while the copy is off, to show that neither creation nor start happens in
  // the meantime.
  world.Frame(0.01f);
  EXPECT_TRUE(journal.empty());
  copy->SetActive(true);
  world.Frame(0.01f);
  // The complete sequence that an active copy would have gone through appears now, in the same
  // order, spread over the activation and the frame after it.
  EXPECT_EQ(journal, (std::vector<std::string>{"car.OnCreate", "car.OnEnable", "car-super.OnCreate",
                                               "door.OnCreate", "door.OnEnable", "car.OnStart", "door.OnStart",
                                               "car.OnFrame", "door.OnFrame"}));
}

TEST_F(CopyTest, CopiesUnderAParentLandAtTheGivenWorldPose) {
  // The pose is read back through position() and rotation(), the world values, although the copy
  // has a parent.
  SceneObject* copy = world.Instantiate(*car, Vec3(1, 2, 3), math::Euler(0, 180, 0), &garage->transform());
  EXPECT_EQ(copy->transform().parent(), &garage->transform());
  EXPECT_TRUE(VecNear(copy->transform().position(), {1, 2, 3}));
  EXPECT_TRUE(SameRotation(copy->transform().rotation(), math::Euler(0, 180, 0)));
  // The copy keeps the name of its original, with nothing appended.
  EXPECT_EQ(copy->Path(), "/garage/car");
  EXPECT_TRUE(copy->activeInHierarchy());
}

class PrototypeTest : public ReflectTest {
 protected:
  void SetUp() override {
    ReflectTest::SetUp();
    Gadget::quietUpTo = Gadget::madeCount;  // the scene's own gadget stays quiet
  }
};

TEST_F(PrototypeTest, CopiesOfAPrototypeAreLiveWhileThePrototypeGetsNoCalls) {
  SceneObject* proto = world.CreatePrototype("crate");
  SceneObject* lid = world.CreatePrototype("lid");
  // The lid is made a child so that one copy of the crate brings both objects along.
  lid->transform().SetParent(&proto->transform(), false);
  proto->tag = "Crate";
  auto* pg = proto->AddComponent<Gadget>();
  pg->label = "crate";
  pg->target = lid;
  lid->AddComponent<Gadget>()->label = "lid";
  // Three frames leave time for creation, start and frame calls, so an empty journal means that
  // they are withheld and not merely late.
  for (int i = 0; i < 3; ++i) world.Frame(0.02f);
  EXPECT_TRUE(journal.empty());
  EXPECT_TRUE(proto->isPrototype());
  EXPECT_TRUE(lid->isPrototype());
  EXPECT_FALSE(proto->activeInHierarchy());
  EXPECT_EQ(world.FindWithTag("Crate"), nullptr);
  EXPECT_EQ(world.Find("crate"), nullptr);
  EXPECT_EQ(world.FindObjectsOfType<Gadget>(true), (std::vector<Gadget*>{gadget}));  // only the scene's own

  SceneObject* copy = world.Instantiate(*proto, Vec3(0), math::Identity());
  EXPECT_FALSE(copy->isPrototype());
  EXPECT_FALSE(copy->transform().GetChild(0)->object().isPrototype());
  EXPECT_TRUE(copy->activeInHierarchy());
  // The prototype carries the same tag but stays hidden from the search, so the copy is the only
  // match.
  EXPECT_EQ(world.FindWithTag("Crate"), copy);
  // The prototype's target was its own lid, so the copy must refer to the copied lid.
  EXPECT_EQ(copy->GetComponent<Gadget>()->target.Get(), &copy->transform().GetChild(0)->object());
  world.Frame(0.02f);
  EXPECT_EQ(journal, (std::vector<std::string>{"crate.OnCreate", "crate.OnEnable", "lid.OnCreate", "lid.OnEnable",
                                               "crate.OnStart", "lid.OnStart", "crate.OnFrame", "lid.OnFrame"}));

  // Destroying a copy leaves the prototype, which can be copied again.
  Ref<SceneObject> copyRef(copy);
  // Destruction waits for the next frame: the copy still gets its OnFrame there, and only then the
  // disable and destroy calls.
  world.Destroy(copy);
  journal.clear();
  world.Frame(0.02f);
  EXPECT_FALSE(copyRef);
  EXPECT_TRUE(proto->Alive());
  EXPECT_EQ(pg->target.Get(), lid);
  // OnDisable runs from parent to child, but OnDestroy runs from child to parent.
  EXPECT_EQ(journal, (std::vector<std::string>{"crate.OnFrame", "lid.OnFrame", "crate.OnDisable", "lid.OnDisable",
                                               "lid.OnDestroy", "crate.OnDestroy"}));
  EXPECT_TRUE(world.Instantiate(*proto)->activeInHierarchy());
}

TEST_F(PrototypeTest, ChildrenOfPrototypesAndCopiesUnderThemStayDormant) {
  SceneObject* proto = world.CreatePrototype("rack");
  SceneObject* shelf = world.CreateObject("shelf");
  shelf->transform().SetParent(&proto->transform(), false);  // an object moved under a prototype goes dormant
  EXPECT_TRUE(shelf->isPrototype());
  EXPECT_FALSE(shelf->activeInHierarchy());
  // The parent decides the state here: `thing` is an ordinary object, but its copy lands under a
  // prototype and therefore gets no lifecycle calls.
  SceneObject* inner = world.Instantiate(*thing, &proto->transform());
  EXPECT_TRUE(inner->isPrototype());
  EXPECT_FALSE(inner->activeInHierarchy());
  EXPECT_EQ(journal, (std::vector<std::string>{}));
  SceneObject* copy = world.Instantiate(*proto);
  EXPECT_EQ(journal, (std::vector<std::string>{"gadget.OnCreate", "gadget.OnEnable"}));  // the copy of `inner`
  EXPECT_TRUE(copy->transform().Find("shelf")->object().activeInHierarchy());
}

}  // namespace
}  // namespace engine::test
