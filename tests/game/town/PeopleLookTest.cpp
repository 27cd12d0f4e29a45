// The people's look as content gives it: the body template's skeleton and
// ragdoll, its animator controller and clips (which must turn real bones and
// call the person at the marked frames), and the figure drawn at the bones.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/content/Assets.h"
#include "engine/content/Template.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/reflect/ClassBinder.h"
#include "engine/render/FigureRenderer.h"
#include "engine/render/FigureRig.h"

namespace game::test {

// Stands in for the person's behaviour: notes the animation events it gets.
class EventSpy : public engine::Component {
  ENGINE_CLASS(EventSpy, engine::Component)

 public:
  // Kept in the order of arrival and never cleared, so counts in a test add up over all its steps.
  std::vector<std::string> calls;
  void HitPlayer() { calls.push_back("HitPlayer"); }
  void ApplyDamage() { calls.push_back("ApplyDamage"); }
  void Shoot() { calls.push_back("Shoot"); }
  // The argument becomes part of the noted text, so that stopping (1) and going on (0) can be
  // counted apart.
  void StopAgentAnim(int stop) { calls.push_back("StopAgentAnim " + std::to_string(stop)); }
  int Count(const std::string& call) const { return static_cast<int>(std::count(calls.begin(), calls.end(), call)); }
};

// The methods are bound under the names the animation events use; a handler left out here could
// not be called by name.
ENGINE_REGISTER(EventSpy) {
  type.Method("HitPlayer", &EventSpy::HitPlayer)
      .Method("ApplyDamage", &EventSpy::ApplyDamage)
      .Method("Shoot", &EventSpy::Shoot)
      .Method("StopAgentAnim", &EventSpy::StopAgentAnim);
}

namespace {

using engine::SceneObject;
using engine::Vec3;

constexpr float kFrame = 1.0f / 30;

// Each test gets its own world with physics and animation attached, and spawns people from the
// real content templates. Spawn checks that loading and the first frame are silent, Run moves time
// on, and Bone finds a part of the skeleton by its path.
class PeopleLookTest : public ::testing::Test {
 protected:
  PeopleLookTest() { engine::PhysicsWorld::Attach(world); }

  // The log is captured from the load to the end of the first frame, so any complaint in between
  // fails the test. A template that does not load gives null, which callers must check.
  SceneObject* Spawn(const char* file) {
    engine::LogCapture log;
    auto t = engine::Template::Load(file);
    EXPECT_TRUE(t) << ::testing::PrintToString(log.Lines());
    if (!t) return nullptr;
    SceneObject* person = t->Instantiate();
    // Added before the first frame, so that events are noted from the very start.
    person->AddComponent<EventSpy>();
    world.Frame(kFrame);
    EXPECT_TRUE(log.Lines().empty()) << ::testing::PrintToString(log.Lines());
    return person;
  }
  // Runs whole frames until the time is reached, so it may overrun by up to a frame; the times
  // used below leave room for that.
  void Run(float seconds) {
    for (float t = 0; t < seconds; t += kFrame) world.Frame(kFrame);
  }
  // The name is a path below Rig, such as "Hips/Spine/Head", and the result is null if any step of
  // it is missing.
  SceneObject* Bone(SceneObject* person, const char* name) {
    engine::Transform* found = person->transform().Find(std::string("Rig/") + name);
    return found ? &found->object() : nullptr;
  }

  engine::World world;
  // Declared after the world it refers to, so it is made after it and destroyed before it.
  engine::AnimationSystem animation{world};
};

TEST_F(PeopleLookTest, RagdollHasElevenJoinedBodiesInertWhileAliveWithTheHipsFirst) {
  SceneObject* person = Spawn("templates/people/body.json");
  ASSERT_TRUE(person);
  std::vector<engine::RigidBody*> bodies = person->GetComponentsInChildren<engine::RigidBody>();
  ASSERT_EQ(bodies.size(), 11u);
  EXPECT_EQ(bodies[0]->object().name, "Hips");
  int joints = 0;
  for (engine::RigidBody* body : bodies) {
    EXPECT_TRUE(body->isKinematic) << body->object().name;
    EXPECT_FALSE(body->detectCollisions) << body->object().name;
    EXPECT_EQ(body->object().tag, "NPC");
    if (auto* joint = body->GetComponent<engine::CharacterJoint>()) {
      ++joints;
      ASSERT_TRUE(joint->connectedBody) << body->object().name;
      // The joint must lead to the body on the bone's direct parent, so the ragdoll hangs together
      // the way the skeleton does.
      EXPECT_EQ(&joint->connectedBody->transform(), body->transform().parent());
    }
  }
  EXPECT_EQ(joints, 10);  // every bone but the hips hangs from its parent
}

// Both controllers are held to the same list, by name and type. Parameters beyond the list do not
// fail the test.
TEST_F(PeopleLookTest, ControllersHaveEveryParameterOfThePeople) {
  using Type = engine::AnimatorParameterType;
  const std::pair<const char*, Type> expected[] = {
      {"Walk", Type::Int},        {"Dance", Type::Int},      {"UseMobile", Type::Trigger}, {"SitNAim", Type::Trigger},
      {"Angry", Type::Trigger},   {"Run1", Type::Trigger},   {"Run2", Type::Trigger},      {"Duck", Type::Trigger},
      {"Hi", Type::Trigger},      {"Tumble", Type::Trigger}, {"Fight", Type::Trigger},     {"HitPlayer", Type::Bool},
      {"Stand", Type::Bool}};
  for (const char* file : {"anim/person.controller.json", "anim/police.controller.json"}) {
    auto controller = engine::Assets::Load<engine::AnimatorController>(file);
    ASSERT_TRUE(controller) << file;
    for (const auto& [name, type] : expected) {
      const int index = controller->FindParameter(name);
      // A missing name gives a negative index, which has to stop the test before it is used to
      // read the list.
      ASSERT_GE(index, 0) << file << " " << name;
      EXPECT_EQ(controller->parameters[static_cast<size_t>(index)].type, type) << file << " " << name;
    }
  }
}

// Each drive of the controller reaches its state, and the state's clip turns
// the bones it names (a clip driving a missing bone would log).
TEST_F(PeopleLookTest, EveryParameterLeadsToAStateThatMovesTheLimbs) {
  struct Case {
    const char* set;  // "Name" a trigger, "Name=n" an int, "Name!" a bool set true
    const char* state;
    const char* bone;
  };
  const Case cases[] = {
      {"Walk=1", "Walk1", "Hips/UpperLegL"},  {"Walk=2", "Walk2", "Hips/UpperLegR"},
      {"Walk=3", "Walk3", "Hips/Spine"},      {"Dance=1", "Dance1", "Hips/Spine/UpperArmL"},
      {"Dance=8", "Dance8", "Hips/Spine"},    {"UseMobile", "Phone", "Hips/Spine/Head"},
      {"SitNAim", "SitAim", "Hips/Spine"},    {"Angry", "Angry", "Hips/Spine/UpperArmR"},
      {"Run1", "Run1", "Hips/UpperLegL"},     {"Run2", "Run2", "Hips/Spine/UpperArmL"},
      {"Duck", "Duck", "Hips/Spine"},         {"Fight", "Chase", "Hips/UpperLegR"},
      {"HitPlayer!", "Strike", "Hips/Spine/UpperArmR"}, {"Stand!", "AimPistol", "Hips/Spine/UpperArmR"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.set);
    engine::LogCapture log;
    // A new person for each case, so that no parameter or state from the case before carries over.
    SceneObject* person = Spawn("templates/people/body.json");
    ASSERT_TRUE(person);
    auto* anim = person->GetComponent<engine::Animator>();
    const std::string set = c.set;
    // "Dance=8" is split at the equals sign into the name Dance and the number 8; "Stand!" loses
    // its last character and is set true; anything else is a trigger under its full name.
    if (const size_t eq = set.find('='); eq != std::string::npos) {
      anim->SetInteger(set.substr(0, eq), std::stoi(set.substr(eq + 1)));
    } else if (set.back() == '!') {
      anim->SetBool(set.substr(0, set.size() - 1), true);
    } else {
      anim->SetTrigger(set);
    }
    // Gives the controller time to finish its change of state before the name is read.
    Run(0.5f);
    EXPECT_EQ(anim->GetCurrentStateInfo(0).name, c.state);
    SceneObject* bone = Bone(person, c.bone);
    ASSERT_TRUE(bone);
    std::vector<engine::Quat> seen;
    // Twelve looks spread over more than a second, because a swinging limb passes through its
    // straight pose and a single look could catch it there.
    for (int i = 0; i < 12; ++i) {
      Run(0.1f);
      seen.push_back(bone->transform().localRotation());
    }
    const bool moved = std::any_of(seen.begin(), seen.end(), [&](engine::Quat q) {
      // The dot product with the identity is the cosine of half the angle turned, so below 0.999
      // means more than about 5 degrees. The absolute value is needed because q and -q are the
      // same rotation.
      return std::abs(glm::dot(q, engine::math::Identity())) < 0.999f;
    });
    EXPECT_TRUE(moved) << c.bone << " stays straight";
    EXPECT_TRUE(log.Lines().empty()) << ::testing::PrintToString(log.Lines());
    world.DestroyImmediate(person);
  }
}

TEST_F(PeopleLookTest, StrikeAndAimCallThePersonAtTheirFrames) {
  SceneObject* person = Spawn("templates/people/police_body.json");
  ASSERT_TRUE(person);
  auto* anim = person->GetComponent<engine::Animator>();
  auto* spy = person->GetComponent<EventSpy>();
  EXPECT_EQ(anim->GetCurrentStateInfo(0).name, "PoliceChase");

  anim->SetBool("HitPlayer", true);
  // Blows fall at about 0.33, 1.13 and 1.93 s; the fourth would come at 2.73 s, after the run has
  // ended.
  Run(2.5f);  // blows 0.33 s into each 0.8 s swing
  EXPECT_EQ(spy->Count("HitPlayer"), 3);
  EXPECT_EQ(spy->Count("ApplyDamage"), 3);
  // The strike is switched off before the aim is switched on, so that the two do not compete for
  // the next state.
  anim->SetBool("HitPlayer", false);
  anim->SetBool("Stand", true);
  // Shots fall at about 0.66 and 1.86 s, and a third would need 3.06 s. The slack also takes up
  // the time spent changing state.
  Run(2.2f);  // shots 0.66 s into each 1.2 s aim
  EXPECT_EQ(spy->Count("Shoot"), 2);
  EXPECT_EQ(spy->Count("HitPlayer"), 3);  // no blows while aiming

  anim->SetTrigger("Tumble");
  Run(1.2f);
  EXPECT_EQ(spy->Count("StopAgentAnim 1"), 1);
  EXPECT_EQ(spy->Count("StopAgentAnim 0"), 1);  // the stumble lets the person walk on
}

TEST_F(PeopleLookTest, FigureIsDrawnAtTheBonesWhereverTheyGo) {
  SceneObject* person = Spawn("templates/people/body.json");
  ASSERT_TRUE(person);
  auto* figure = person->GetComponentInChildren<engine::FigureRenderer>();
  ASSERT_TRUE(figure);
  std::vector<engine::FigurePart> parts;
  figure->BuildParts(0, parts);
  EXPECT_GE(parts.size(), 15u);
  // The fourth column of a part's matrix is its position, so this gives the height of the lowest
  // part's origin, not of its surface.
  const auto lowest = [&] {
    float y = 1e9f;
    for (const auto& p : parts) y = std::min(y, p.model[3].y);
    return y;
  };
  EXPECT_LT(lowest(), 0.1f);  // the feet stand on the ground

  // A fallen body: the hips thrown down and aside take every part along.
  Bone(person, "Hips")->transform().SetPosition({3, 0.2f, 0});
  // No frame is run after the bones are moved, so the animator cannot pose them again and the new
  // parts must come straight from where the bones are now.
  Bone(person, "Hips")->transform().SetRotation(engine::math::Euler({90, 0, 0}));
  // Emptied so that only parts built from the fallen pose are checked below.
  parts.clear();
  figure->BuildParts(0, parts);
  const engine::Bounds seen = figure->bounds();  // what cameras test: the body, not where it stood
  for (const auto& p : parts) {
    // The hips are at x = 3 and the body lies along z, so each part stays within one unit of them;
    // a part left at the old place would be near x = 0.
    EXPECT_GT(p.model[3].x, 2.0f);
    EXPECT_LT(p.model[3].y, 0.6f);
    EXPECT_TRUE(seen.Contains(Vec3(p.model[3]))) << p.model[3].x << " " << p.model[3].y << " " << p.model[3].z;
  }
}

TEST_F(PeopleLookTest, AMissingBoneIsToldAndTheRestStillDrawn) {
  SceneObject* person = Spawn("templates/people/body.json");
  ASSERT_TRUE(person);
  engine::FigureRig rig;
  // Removed before the log is captured, so that the one line expected below can only come from
  // binding the rig.
  world.DestroyImmediate(Bone(person, "Hips/Spine/Head"));
  engine::LogCapture log;
  rig.Bind(person->transform().Find("Rig")->object());
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_NE(log.Lines()[0].find("Head"), std::string::npos);
  // Only the head is lost from the count: one missing bone must not make the rig give up the
  // others.
  EXPECT_EQ(rig.boneCount(), engine::FigureRig::kBoneCount - 1);
  std::vector<engine::FigurePart> parts;
  rig.Build(parts);
  EXPECT_GT(parts.size(), 10u);
}

}  // namespace
}  // namespace game::test
