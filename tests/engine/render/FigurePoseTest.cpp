// Figures of the town's people: which motion a state stands for, and poses
// that stand on the ground, move with time and read as what they are.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/FigurePose.h"
#include "engine/render/FigureRenderer.h"

namespace engine::test {
namespace {

// Starts inside out, with lo above hi, so the first corner replaces both. If no part matches, it
// stays that way and its numbers mean nothing.
struct Extent {
  Vec3 lo{1e9f}, hi{-1e9f};
};

// The box around the corners of the parts (of one paint, if given).
Extent Around(const std::vector<FigurePart>& parts, std::optional<FigurePaint> only = std::nullopt) {
  Extent e;
  for (const FigurePart& part : parts) {
    if (only && part.paint != *only) continue;
    // The bits of i choose the sign on each axis: i = 5 sets bits 1 and 4, which gives x +0.5, y
    // -1 and z +0.5.
    for (int i = 0; i < 8; ++i) {
      const Vec3 corner((i & 1) ? 0.5f : -0.5f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 0.5f : -0.5f);
      // Capsules and cylinders reach y ±1, the other solids ±0.5.
      const float y =
          part.shape == Primitive::Capsule || part.shape == Primitive::Cylinder ? corner.y : corner.y / 2;
      // These are corners of the box around each solid, not points on its surface, so a tilted
      // round part may seem to reach a little further than it does.
      const Vec3 p = Vec3(part.model * Vec4(corner.x, y, corner.z, 1));
      e.lo = glm::min(e.lo, p);
      e.hi = glm::max(e.hi, p);
    }
  }
  return e;
}

std::vector<FigurePart> Pose(FigureMotion motion, float time, float height = 1.8f) {
  // A new list for each call, so parts of two poses never end up in one Extent.
  std::vector<FigurePart> parts;
  FigurePose::Build(motion, time, height, 0, parts);
  return parts;
}

TEST(FigurePoseTest, StateNamesStandForMotions) {
  struct Case {
    const char* state;
    FigureMotion motion;
  };
  // Matching ignores case and looks past suffixes and prefixes: "walk_2" still walks and
  // "SitAndAim" aims. A name that fits nothing, such as "Phone" or the empty one, falls back to
  // Idle.
  for (const Case& c : {Case{"Walk", FigureMotion::Walk}, Case{"walk_2", FigureMotion::Walk},
                        Case{"RunScared", FigureMotion::Run}, Case{"Flee", FigureMotion::Run},
                        Case{"Dance7", FigureMotion::Dance}, Case{"Duck", FigureMotion::Duck},
                        Case{"crouch", FigureMotion::Duck}, Case{"Fight", FigureMotion::Fight},
                        Case{"Punch", FigureMotion::Fight}, Case{"SitAndAim", FigureMotion::Aim},
                        Case{"Idle", FigureMotion::Idle}, Case{"Phone", FigureMotion::Idle},
                        Case{"", FigureMotion::Idle}}) {
    EXPECT_EQ(FigurePose::MotionFromState(c.state), c.motion) << c.state;
  }
}

TEST(FigurePoseTest, EveryMotionStandsOnTheGroundAtItsHeight) {
  for (FigureMotion m : {FigureMotion::Idle, FigureMotion::Walk, FigureMotion::Run, FigureMotion::Dance,
                         FigureMotion::Duck, FigureMotion::Fight, FigureMotion::Aim}) {
    // Several moments, since a pose that stands correctly at time 0 can still sink or float later
    // in its cycle.
    for (float t : {0.0f, 0.3f, 0.77f}) {
      const std::vector<FigurePart> parts = Pose(m, t);
      // The lowest shoe must touch y = 0 within a centimetre, even while running. The whole figure
      // gets a looser limit below, and its top may reach 2.2 m, 0.4 m above the standing height,
      // which leaves room for raised hands.
      EXPECT_NEAR(Around(parts, FigurePaint::Shoes).lo.y, 0.0f, 0.01f) << FigurePose::Name(m) << " at " << t;
      EXPECT_GT(Around(parts).lo.y, -0.1f) << FigurePose::Name(m) << " at " << t;
      EXPECT_LT(Around(parts).hi.y, 2.2f) << FigurePose::Name(m);
    }
  }
  EXPECT_NEAR(Around(Pose(FigureMotion::Idle, 0)).hi.y, 1.8f, 0.08f);
  EXPECT_NEAR(Around(Pose(FigureMotion::Idle, 0, 0.9f)).hi.y, 0.9f, 0.05f);  // a child
}

TEST(FigurePoseTest, PosesReadAsWhatTheyAre) {
  const Extent idle = Around(Pose(FigureMotion::Idle, 0));
  EXPECT_LT(Around(Pose(FigureMotion::Duck, 0)).hi.y, idle.hi.y - 0.4f) << "ducking is low";
  // Forward is +z, so an outstretched arm shows as a larger hi.z.
  EXPECT_GT(Around(Pose(FigureMotion::Aim, 0)).hi.z, idle.hi.z + 0.3f) << "aiming reaches forward";
  EXPECT_GT(Around(Pose(FigureMotion::Dance, 0.1f)).hi.y, idle.hi.y + 0.1f)
      << "the first dance has the hands up";
  // A stride moves: from feet together to legs apart a quarter of a step later.
  const Extent together = Around(Pose(FigureMotion::Walk, 0)),
               apart = Around(Pose(FigureMotion::Walk, 0.275f));
  // Legs part along z, so the depth of the box measures the stride. Comparing depths instead of
  // positions keeps the result independent of where the body stands.
  EXPECT_GT(apart.hi.z - apart.lo.z, together.hi.z - together.lo.z + 0.2f);
  EXPECT_GT(Around(Pose(FigureMotion::Run, 0.175f)).hi.z - Around(Pose(FigureMotion::Run, 0.175f)).lo.z,
            apart.hi.z - apart.lo.z) << "running strides are longer";
}

TEST(FigureRendererTest, FollowsTheAnimatorsStateUnlessAPoseIsSet) {
  Log::SetStderr(false);
  World world;
  SceneObject* person = world.CreateObject("Person");
  auto controller = std::make_shared<AnimatorController>();
  AnimatorLayer base;
  base.name = "Base";
  for (const char* name : {"Idle", "Dance3", "Walk"}) {
    AnimatorState state;
    state.name = name;
    base.states.push_back(state);
  }
  // push_back copies the layer, so its states have to be complete by now.
  controller->layers.push_back(base);
  auto* animator = person->AddComponent<Animator>();
  animator->controller = controller;
  SceneObject* body = world.CreateObject("Body");
  body->transform().SetParent(&person->transform());
  auto* figure = body->AddComponent<FigureRenderer>();  // the animator is on the parent

  // Idle is also the answer without a usable animator, so it is the Dance check below that shows
  // the state is followed.
  EXPECT_EQ(figure->motion(), FigureMotion::Idle);
  animator->Play("Dance3");
  // No frame runs in between: Play changes the state at once, and motion() reads it when asked.
  EXPECT_EQ(figure->motion(), FigureMotion::Dance);
  figure->pose = "aim";
  // The pose wins although "Dance3" is still playing.
  EXPECT_EQ(figure->motion(), FigureMotion::Aim);
  figure->pose.clear();
  // The pose is cleared first, as it would otherwise hide the effect of the disabled animator. The
  // figure then falls back to Idle instead of keeping the dance.
  animator->SetEnabled(false);
  EXPECT_EQ(figure->motion(), FigureMotion::Idle);

  // Parts come in world space, on the object.
  person->transform().SetPosition({10, 0, 0});
  std::vector<FigurePart> parts;
  figure->BuildParts(0, parts);
  const Extent e = Around(parts);
  EXPECT_NEAR((e.lo.x + e.hi.x) / 2, 10.0f, 0.1f);
  EXPECT_EQ(figure->PaintColor(FigurePaint::Shirt), figure->shirtColor);
}

}  // namespace
}  // namespace engine::test
