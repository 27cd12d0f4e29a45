/*
 * Checks how a transform combines its local position, rotation and scale with those of its
 * ancestors, and how changes to the hierarchy affect both. The fixture builds a chain of three
 * objects whose parents are turned and scaled, so a missing rotation, scale or wrong order shows
 * up as a different number. Tests then set world or local values and read back the other side.
 * Further tests cover orientation, orbiting, sibling order, path lookup and detaching.
 */
#include <gtest/gtest.h>

#include "MathExpect.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine::test {
namespace {

using namespace engine::math;

// A three-level chain:
//   base   at (10, 0, 0), turned right 90 degrees, scale 2
//   arm    at local (0, 0, 5), scale 0.5         -> world (20, 0, 0), lossy scale 1
//   hand   at local (2, 0, 0), scale (1, 1, 3)   -> world (20, 0, -2)
class TransformTest : public ::testing::Test {
 protected:
  // Runs before each test on a fresh fixture, so poses changed by one test don't reach the next.
  // The links are made first; the local values set afterwards are relative to those parents.
  void SetUp() override {
    Log::SetStderr(false);
    base = &world.CreateObject("base")->transform();
    arm = &Child("arm", *base)->transform();
    hand = &Child("hand", *arm)->transform();
    base->SetLocalPosition({10, 0, 0});
    base->SetLocalRotation(Euler(0, 90, 0));
    base->SetLocalScale(Vec3(2));
    arm->SetLocalPosition({0, 0, 5});
    arm->SetLocalScale(Vec3(0.5f));
    hand->SetLocalPosition({2, 0, 0});
    hand->SetLocalScale({1, 1, 3});
  }

  // Passing false keeps the child's local values on attaching, so it takes its place relative to
  // the parent.
  SceneObject* Child(const char* name, Transform& parent) {
    SceneObject* o = world.CreateObject(name);
    o->transform().SetParent(&parent, false);
    return o;
  }

  World world;
  Transform* base = nullptr;
  Transform* arm = nullptr;
  Transform* hand = nullptr;
};

TEST_F(TransformTest, WorldPoseThroughAScaledTurnedParentChain) {
  // Scale applies before rotation, then the parent's position is added. The arm's z of 5 becomes
  // 10, the right turn sends +z to +x, and 10 + 10 = 20. The hand's x of 2 is scaled by 2 * 0.5,
  // and the turn sends +x to -z.
  EXPECT_TRUE(VecNear(arm->position(), {20, 0, 0}));
  EXPECT_TRUE(VecNear(hand->position(), {20, 0, -2}));
  EXPECT_TRUE(SameRotation(hand->rotation(), Euler(0, 90, 0)));
  EXPECT_TRUE(VecNear(arm->lossyScale(), Vec3(1)));
  EXPECT_TRUE(VecNear(hand->lossyScale(), {1, 1, 3}));
  EXPECT_TRUE(VecNear(hand->eulerAngles(), {0, 90, 0}));

  // World setters must undo the parent chain. The hand is now 4 along -z from the arm, which is
  // local +x at scale 1.
  hand->SetPosition({20, 0, -4});
  EXPECT_TRUE(VecNear(hand->localPosition(), {4, 0, 0}));
  // No turn in the world needs -90 under a parent turned by 90, which reads as 270. Likewise a
  // world yaw of 180 leaves 90 locally.
  hand->SetRotation(Identity());
  EXPECT_TRUE(SameAngles(hand->localEulerAngles(), {0, 270, 0}));
  hand->SetEulerAngles({0, 180, 0});
  EXPECT_TRUE(VecNear(hand->forward(), {0, 0, -1}));
  EXPECT_TRUE(SameAngles(hand->localEulerAngles(), {0, 90, 0}));
}

TEST_F(TransformTest, PointsVectorsAndDirectionsRoundTrip) {
  for (Vec3 p : {Vec3(0), Vec3(1, 2, 3), Vec3(-4, 0.5f, 7)}) {
    // Both orders are tried, since an inverse has to work from either side. The uneven scale on z
    // exposes a conversion that divides by the wrong axis.
    EXPECT_TRUE(VecNear(hand->InverseTransformPoint(hand->TransformPoint(p)), p)) << Show(p);
    EXPECT_TRUE(VecNear(hand->TransformPoint(hand->InverseTransformPoint(p)), p)) << Show(p);
    EXPECT_TRUE(VecNear(hand->InverseTransformVector(hand->TransformVector(p)), p)) << Show(p);
    EXPECT_TRUE(VecNear(hand->InverseTransformDirection(hand->TransformDirection(p)), p)) << Show(p);
  }
  EXPECT_TRUE(VecNear(hand->TransformPoint({0, 0, 1}), {23, 0, -2}));  // along its scaled z, turned to +x
  // A vector takes rotation and scale but no position, so its length becomes 3. A direction takes
  // rotation alone and keeps length 1.
  EXPECT_TRUE(VecNear(hand->TransformVector({0, 0, 1}), {3, 0, 0}));
  EXPECT_TRUE(VecNear(hand->TransformDirection({0, 0, 1}), {1, 0, 0}));
  // The w of 1 lets the matrix apply its translation; turning the result into a Vec3 drops w.
  Vec3 m = hand->localToWorldMatrix() * glm::vec4(1, 2, 3, 1);
  EXPECT_TRUE(VecNear(m, hand->TransformPoint({1, 2, 3})));
}

TEST_F(TransformTest, SetParentKeepsTheWorldPoseOrTheLocalOne) {
  Transform& loose = world.CreateObject("loose")->transform();
  loose.SetPosition({5, 5, 5});
  loose.SetRotation(Euler(0, 45, 0));
  loose.SetLocalScale(Vec3(2));

  // Keeping the world pose rewrites the local one. The offset from the base is (-5, 5, 5); undoing
  // the right turn gives (-5, 5, -5), and halving for the base's scale gives (-2.5, 2.5, -2.5).
  // The yaw becomes 45 - 90, or 315.
  loose.SetParent(base, true);
  EXPECT_TRUE(VecNear(loose.position(), {5, 5, 5}));
  EXPECT_TRUE(SameRotation(loose.rotation(), Euler(0, 45, 0)));
  EXPECT_TRUE(VecNear(loose.lossyScale(), Vec3(2)));
  EXPECT_TRUE(VecNear(loose.localScale(), Vec3(1)));
  EXPECT_TRUE(VecNear(loose.localPosition(), {-2.5f, 2.5f, -2.5f}));
  EXPECT_TRUE(SameAngles(loose.localEulerAngles(), {0, 315, 0}));

  // Without a parent, local and world values coincide, so the local scale returns to 2 and the
  // object is a scene root again.
  loose.SetParent(nullptr, true);
  EXPECT_EQ(loose.parent(), nullptr);
  EXPECT_TRUE(VecNear(loose.position(), {5, 5, 5}));
  EXPECT_TRUE(VecNear(loose.localScale(), Vec3(2)));
  auto roots = world.ActiveScene()->RootObjects();
  EXPECT_NE(std::find(roots.begin(), roots.end(), &loose.object()), roots.end());

  loose.SetParent(base, false);  // local values stay, so it moves
  EXPECT_TRUE(VecNear(loose.localPosition(), {5, 5, 5}));
  EXPECT_TRUE(VecNear(loose.position(), base->TransformPoint({5, 5, 5})));
  // The base's turn now adds to the local one, 90 + 45, and the scales multiply, 2 * 2.
  EXPECT_TRUE(SameRotation(loose.rotation(), Euler(0, 135, 0)));
  EXPECT_TRUE(VecNear(loose.lossyScale(), Vec3(4)));
  roots = world.ActiveScene()->RootObjects();
  EXPECT_EQ(std::find(roots.begin(), roots.end(), &loose.object()), roots.end());
}

TEST_F(TransformTest, ForwardRightUpFollowTheRotation) {
  struct Case {
    Vec3 euler, forward, right, up;
  } cases[] = {
      {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
      {{0, 90, 0}, {1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
      {{90, 0, 0}, {0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
      {{0, 0, 90}, {0, 0, 1}, {0, 1, 0}, {-1, 0, 0}},
  };
  Transform& t = world.CreateObject("t")->transform();
  for (const Case& c : cases) {
    t.SetEulerAngles(c.euler);
    EXPECT_TRUE(VecNear(t.forward(), c.forward)) << Show(c.euler);
    EXPECT_TRUE(VecNear(t.right(), c.right)) << Show(c.euler);
    EXPECT_TRUE(VecNear(t.up(), c.up)) << Show(c.euler);
  }
  // A child's axes include its parent's turn.
  hand->SetLocalRotation(Euler(90, 0, 0));
  // The parent's turn is applied after the local pitch: the pitch sends up to +z, then the right
  // turn carries that to +x.
  EXPECT_TRUE(VecNear(hand->forward(), {0, -1, 0}));
  EXPECT_TRUE(VecNear(hand->right(), {0, 0, -1}));
  EXPECT_TRUE(VecNear(hand->up(), {1, 0, 0}));
}

TEST_F(TransformTest, LookAtFacesTheTargetWithUpKeptUp) {
  struct Case {
    Vec3 target;
    Vec3 euler;
  } cases[] = {
      {{20, 0, 8}, {0, 0, 0}},
      {{30, 0, -2}, {0, 90, 0}},
      {{20, -10, 8}, {45, 0, 0}},
      {{10, 0, -2}, {0, 270, 0}},
  };
  for (const Case& c : cases) {
    // The hand stays at (20, 0, -2), so targets are read from there. (20, -10, 8) lies 10 ahead
    // and 10 below, a pitch of 45. The parent's yaw of 90 has to be cancelled for the world
    // rotation to match.
    hand->LookAt(c.target);
    EXPECT_TRUE(SameRotation(hand->rotation(), Euler(c.euler))) << Show(c.target);
    EXPECT_TRUE(VecNear(hand->forward(), glm::normalize(c.target - hand->position()))) << Show(c.target);
  }
  Quat before = hand->rotation();
  hand->LookAt(hand->position());  // nowhere to look: unchanged
  EXPECT_TRUE(SameRotation(hand->rotation(), before));
  // The requested up is at right angles to the view direction, so it can be met exactly.
  hand->LookAt(hand->position() + Vec3(0, 0, 1), kRight);
  EXPECT_TRUE(VecNear(hand->up(), kRight));
}

TEST_F(TransformTest, RotateAboutOwnAxesOrTheWorlds) {
  // The hand faces +x (its parent chain turns it right). Pitching about its own
  // right axis looks down; about the world's x axis it rolls instead.
  hand->Rotate(Vec3(30, 0, 0), Space::Self);
  EXPECT_TRUE(VecNear(hand->forward(), {0.8660254f, -0.5f, 0}));
  // Resets the local turn so that the next rotation doesn't add to the last.
  hand->SetLocalRotation(Identity());
  hand->Rotate(Vec3(30, 0, 0), Space::World);
  EXPECT_TRUE(VecNear(hand->forward(), {1, 0, 0}));
  EXPECT_TRUE(VecNear(hand->up(), {0, 0.8660254f, 0.5f}));

  hand->SetLocalRotation(Identity());
  hand->Rotate(kUp, 90, Space::Self);
  EXPECT_TRUE(VecNear(hand->forward(), {0, 0, -1}));
  hand->SetLocalRotation(Euler(90, 0, 0));  // looking down
  hand->Rotate(kUp, 90, Space::World);      // spins about the world's up: still down
  EXPECT_TRUE(VecNear(hand->forward(), {0, -1, 0}));
  hand->SetLocalRotation(Euler(90, 0, 0));
  hand->Rotate(kUp, 90, Space::Self);  // about its own up, which points along the world's +x
  EXPECT_TRUE(VecNear(hand->forward(), {0, 0, -1}));
}

TEST_F(TransformTest, RotateAroundMovesAndTurns) {
  Transform& t = world.CreateObject("orbit")->transform();
  t.SetPosition({10, 0, 0});
  // Both the offset from the pivot and the object's own rotation turn: +x swings round to -z at
  // the same distance of 10.
  t.RotateAround({0, 0, 0}, kUp, 90);
  EXPECT_TRUE(VecNear(t.position(), {0, 0, -10}));
  EXPECT_TRUE(SameRotation(t.rotation(), Euler(0, 90, 0)));
  // Under the turned, scaled parent the world pivot and axis still hold.
  hand->RotateAround({20, 0, 0}, kUp, 180);
  // The hand was 2 behind the pivot along z; half a turn puts it 2 in front, and its yaw goes from
  // 90 to 270.
  EXPECT_TRUE(VecNear(hand->position(), {20, 0, 2}));
  EXPECT_TRUE(SameRotation(hand->rotation(), Euler(0, 270, 0)));
  EXPECT_TRUE(VecNear(hand->lossyScale(), {1, 1, 3}));
}

TEST_F(TransformTest, SetParentRefusesCycles) {
  // Hanging the base under its own descendant, or under itself, would leave no root to reach when
  // walking up the parents. Both calls must leave the hierarchy and the poses as they were.
  base->SetParent(hand, true);
  base->SetParent(base, true);
  EXPECT_EQ(base->parent(), nullptr);
  EXPECT_EQ(hand->parent(), arm);
  EXPECT_TRUE(hand->IsChildOf(*base));
  EXPECT_FALSE(base->IsChildOf(*hand));
  EXPECT_EQ(&hand->root(), base);
  EXPECT_TRUE(VecNear(hand->position(), {20, 0, -2}));
}

TEST_F(TransformTest, SiblingOrderAndFindByPath) {
  Child("second", *arm);
  Child("third", *arm);
  auto names = [&] {
    std::vector<std::string> out;
    for (int i = 0; i < arm->childCount(); ++i) out.push_back(arm->GetChild(i)->object().name);
    return out;
  };
  EXPECT_EQ(names(), (std::vector<std::string>{"hand", "second", "third"}));
  // Moving a child to an index shifts the ones it passes, so the hand goes from 0 to 1.
  arm->Find("third")->SetSiblingIndex(0);
  EXPECT_EQ(names(), (std::vector<std::string>{"third", "hand", "second"}));
  EXPECT_EQ(hand->GetSiblingIndex(), 1);
  hand->SetSiblingIndex(99);  // clamped to the end
  EXPECT_EQ(names(), (std::vector<std::string>{"third", "second", "hand"}));
  // The hand starts from the front here, so its return to the end shows that the old index isn't
  // restored.
  hand->SetSiblingIndex(0);
  hand->SetParent(base, true);
  hand->SetParent(arm, true);  // re-parenting appends
  EXPECT_EQ(names(), (std::vector<std::string>{"third", "second", "hand"}));
  // With three children, 3 is the first index past the end; out of range gives null.
  EXPECT_EQ(arm->GetChild(3), nullptr);
  EXPECT_EQ(arm->GetChild(-1), nullptr);

  // A transform's path starts below itself and descends one level per slash.
  EXPECT_EQ(base->Find("arm/hand"), hand);
  EXPECT_EQ(base->Find("arm"), arm);
  EXPECT_EQ(base->Find(""), base);
  EXPECT_EQ(base->Find("hand"), nullptr);  // not a direct child
  EXPECT_EQ(base->Find("arm/nobody"), nullptr);
  // In the world's lookup a leading slash starts at a root, while a bare name also finds an object
  // deeper down.
  EXPECT_EQ(world.Find("/base/arm/hand"), &hand->object());
  EXPECT_EQ(world.Find("hand"), &hand->object());
  EXPECT_EQ(world.Find("/arm"), nullptr);  // not a root
  EXPECT_EQ(hand->object().Path(), "/base/arm/hand");
}

TEST_F(TransformTest, DetachChildrenKeepsTheirWorldPose) {
  // The hand becomes a root, so its local position must change from (2, 0, 0) to its world
  // position for it to stay in place.
  arm->DetachChildren();
  EXPECT_EQ(arm->childCount(), 0);
  EXPECT_EQ(hand->parent(), nullptr);
  EXPECT_TRUE(VecNear(hand->position(), {20, 0, -2}));
  EXPECT_TRUE(VecNear(hand->lossyScale(), {1, 1, 3}));
  EXPECT_TRUE(SameRotation(hand->rotation(), Euler(0, 90, 0)));
}

}  // namespace
}  // namespace engine::test
