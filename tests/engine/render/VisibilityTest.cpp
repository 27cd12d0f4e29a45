#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

namespace engine::test {
namespace {

// Sits beside a Renderer and keeps the order of the visibility calls it receives.
class SightProbe : public Behaviour {
  ENGINE_CLASS(SightProbe, Behaviour)

 public:
  std::vector<std::string> calls;
  void OnVisible() override { calls.push_back("Visible"); }
  void OnInvisible() override { calls.push_back("Invisible"); }
  std::vector<std::string> Take() {
    std::vector<std::string> out;
    // Swapping empties the record, so each check covers just the calls since the one before.
    out.swap(calls);
    return out;
  }
};

using Calls = std::vector<std::string>;

class VisibilityTest : public ::testing::Test {
 protected:
  VisibilityTest() {
    Log::SetStderr(false);
    // The screen size is shared by all cameras, so every test sets it anew. 800 by 600 gives the
    // 4/3 aspect that the edge positions below are worked out from.
    Camera::SetScreenSize(800, 600);
    SceneObject* eye = world.CreateObject("Eye");
    eye->tag = "MainCamera";
    camera = eye->AddComponent<Camera>();
    camera->fieldOfView = 60;
    camera->farClipPlane = 100;
  }
  // A unit box that the camera at the origin, looking along z, can see.
  SceneObject* Thing(Vec3 position) {
    SceneObject* o = world.CreateObject("Thing");
    o->transform().SetPosition(position);
    o->AddComponent<Renderer>()->size = Vec3(1);
    // The member follows the latest thing made, so a test with two of them would have to keep the
    // first probe itself.
    probe = o->AddComponent<SightProbe>();
    return o;
  }
  void Frame() { world.Frame(1.0f / 60); }

  World world;
  Camera* camera = nullptr;
  SightProbe* probe = nullptr;
};

TEST_F(VisibilityTest, CrossingTheEdgeOfTheViewTurnsVisibilityOnAndOff) {
  SceneObject* thing = Thing(Vec3(0, 0, 10));
  Frame();
  EXPECT_EQ(probe->Take(), Calls{"Visible"});
  EXPECT_TRUE(thing->GetComponent<Renderer>()->isVisible());
  // Nothing has changed since the last frame, so no call is repeated.
  Frame();
  EXPECT_EQ(probe->Take(), Calls{});

  // The right edge of the view lies at depth × tan(30°) × 4/3: at 8.08 at the
  // box's far side (depth 10.5).
  thing->transform().SetPosition(Vec3(8.5f, 0, 10));  // its left side at 8.0: still in
  Frame();
  EXPECT_EQ(probe->Take(), Calls{});
  // The left side is now at 8.2, beyond the edge at 8.08.
  thing->transform().SetPosition(Vec3(8.7f, 0, 10));
  Frame();
  EXPECT_EQ(probe->Take(), Calls{"Invisible"});
  // Going from one unseen place to another is no change and reports nothing.
  thing->transform().SetPosition(Vec3(0, 0, -5));  // behind the camera
  Frame();
  EXPECT_EQ(probe->Take(), Calls{});
  // The thing stays put while the camera turns to face it, so the camera's movement alone must
  // bring the call.
  camera->transform().SetEulerAngles(Vec3(0, 180, 0));
  Frame();
  EXPECT_EQ(probe->Take(), Calls{"Visible"});
}

// Things that stood still for a while wait in a grid that visibility passes
// over while no camera can see a cell; they must still be seen on the very
// frame they, something they hang from, or the camera comes round.
TEST_F(VisibilityTest, ThingsStandingStillAreSeenOnTheFrameTheyOrTheCameraMove) {
  struct Case {
    const char* name;
    std::function<void(SceneObject& thing, SceneObject& holder)> change;
    Calls expected;
  };
  const Case cases[] = {
      {"it moves into view", [](SceneObject& t, SceneObject&) { t.transform().SetPosition(Vec3(0, 0, 10)); },
       {"Visible"}},
      {"what it hangs from moves", [](SceneObject&, SceneObject& h) { h.transform().SetPosition(Vec3(0, 0, 20)); },
       {"Visible"}},
      {"it is put under a holder in view",
       [this](SceneObject& t, SceneObject&) {
         SceneObject* ahead = world.CreateObject("Ahead");
         ahead->transform().SetPosition(Vec3(0, 0, 30));
         t.transform().SetParent(&ahead->transform(), false);
       },
       {"Visible"}},
      {"the camera turns round", [this](SceneObject&, SceneObject&) { camera->transform().SetEulerAngles(Vec3(0, 180, 0)); },
       {"Visible"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    camera->transform().SetEulerAngles(Vec3(0));
    SceneObject* holder = world.CreateObject("Holder");
    holder->transform().SetPosition(Vec3(0, 0, -40));  // behind the camera, in a cell of its own
    SceneObject* thing = Thing(Vec3(0, 0, -40));
    thing->transform().SetParent(&holder->transform(), true);
    SceneObject* ahead = Thing(Vec3(3, 0, 10));  // seen all along, in another cell
    SightProbe* aheadProbe = probe;
    probe = thing->GetComponent<SightProbe>();
    for (int i = 0; i < 60; ++i) Frame();  // long enough to wait in the grid
    EXPECT_EQ(probe->Take(), Calls{});
    c.change(*thing, *holder);
    Frame();
    EXPECT_EQ(probe->Take(), c.expected);
    EXPECT_TRUE(thing->GetComponent<Renderer>()->isVisible());
    // Switched off while waiting in view, it is unseen; on again, seen at once.
    for (int i = 0; i < 60; ++i) Frame();
    thing->GetComponent<Renderer>()->SetEnabled(false);
    Frame();
    EXPECT_EQ(probe->Take(), Calls{"Invisible"});
    thing->GetComponent<Renderer>()->SetEnabled(true);
    Frame();
    EXPECT_EQ(probe->Take(), Calls{"Visible"});
    aheadProbe->Take();
    world.DestroyImmediate(thing);
    world.DestroyImmediate(holder);
    world.DestroyImmediate(ahead);
    Frame();
  }
}

TEST_F(VisibilityTest, LayerCullDistancesScaledByTheMultiplierHideFarThings) {
  SceneObject* thing = Thing(Vec3(0, 0, 30));
  thing->SetLayer(14);
  camera->layerCullDistances[14] = 25;
  Frame();
  EXPECT_EQ(probe->Take(), Calls{});  // its near side at 29.5 is past 25
  // 25 × 1.2 = 30 reaches past the near side at 29.5.
  camera->cullDistanceMultiplier = 1.2f;
  Frame();
  EXPECT_EQ(probe->Take(), Calls{"Visible"});
  thing->SetLayer(15);  // a layer without its own distance uses the far plane
  // The multiplier is still 1.2 and would stretch 29 to 34.8, so the thing vanishing shows that
  // the far plane is not scaled.
  camera->farClipPlane = 29;
  Frame();
  EXPECT_EQ(probe->Take(), Calls{"Invisible"});
}

// The same for a thing that has stood still in view under a camera that has
// not moved: a new layer, or a new distance for its layer, still counts at once.
TEST_F(VisibilityTest, AStandingThingUnderAStillCameraFollowsItsLayerAndTheDistances) {
  SceneObject* thing = Thing(Vec3(0, 0, 30));
  camera->layerCullDistances[14] = 25;
  for (int i = 0; i < 60; ++i) Frame();  // long enough to wait in the grid
  EXPECT_EQ(probe->Take(), Calls{"Visible"});
  thing->SetLayer(14);
  Frame();
  EXPECT_EQ(probe->Take(), Calls{"Invisible"});
  for (int i = 0; i < 60; ++i) Frame();
  camera->layerCullDistances[14] = 40;
  Frame();
  EXPECT_EQ(probe->Take(), Calls{"Visible"});
}

TEST_F(VisibilityTest, AnyEnabledCameraCountsAndSwitchingOffMakesThingsInvisible) {
  SceneObject* thing = Thing(Vec3(0, 0, -10));
  SceneObject* rear = world.CreateObject("Rear");
  rear->transform().SetEulerAngles(Vec3(0, 180, 0));
  // This camera carries no tag: visibility asks for any enabled camera, not for the main one.
  Camera* back = rear->AddComponent<Camera>();
  Frame();
  EXPECT_EQ(probe->Take(), Calls{"Visible"});
  back->SetEnabled(false);
  Frame();
  EXPECT_EQ(probe->Take(), Calls{"Invisible"});
  back->SetEnabled(true);
  Frame();
  EXPECT_EQ(probe->Take(), Calls{"Visible"});
  thing->GetComponent<Renderer>()->SetEnabled(false);
  // Switching the renderer off reports at once, without waiting for a frame, and the next frame
  // must not report it again.
  EXPECT_EQ(probe->Take(), Calls{"Invisible"});
  Frame();
  EXPECT_EQ(probe->Take(), Calls{});
  thing->GetComponent<Renderer>()->SetEnabled(true);
  Frame();
  EXPECT_EQ(probe->Take(), Calls{"Visible"});
}

TEST_F(VisibilityTest, RendererWithoutASizeTakesItsBoxCollider) {
  SceneObject* thing = world.CreateObject("Wide");
  thing->transform().SetPosition(Vec3(12, 0, 10));
  thing->AddComponent<BoxCollider>()->size = Vec3(10, 1, 1);  // reaches x = 7
  thing->AddComponent<Renderer>();
  probe = thing->AddComponent<SightProbe>();
  // The object's centre at x = 12 is well outside the view, whose edge is at about 8.08 at depth
  // 10.5. Only the collider's reach to x = 7 brings it into sight.
  Frame();
  EXPECT_EQ(probe->Take(), Calls{"Visible"});
}

// The collider is looked for again when it goes and when one comes later.
TEST_F(VisibilityTest, RendererFollowsItsBoxColliderComingAndGoing) {
  SceneObject* thing = world.CreateObject("Wide");
  thing->transform().SetPosition(Vec3(12, 0, 10));  // out of sight as a point
  thing->AddComponent<Renderer>();
  probe = thing->AddComponent<SightProbe>();
  Frame();
  EXPECT_EQ(probe->Take(), Calls{});
  // The collider comes after a frame in which the renderer has already found none.
  auto* box = thing->AddComponent<BoxCollider>();
  box->size = Vec3(10, 1, 1);
  Frame();
  EXPECT_EQ(probe->Take(), Calls{"Visible"});
  world.Destroy(box);
  Frame();  // destroyed at the end of this frame
  Frame();
  EXPECT_EQ(probe->Take(), Calls{"Invisible"});
}

TEST_F(VisibilityTest, MainCameraIsTheEnabledOneTaggedMainCamera) {
  EXPECT_EQ(Camera::main(), camera);
  camera->SetEnabled(false);
  // A disabled camera is not used as a fallback, even when no other has the tag.
  EXPECT_EQ(Camera::main(), nullptr);
  SceneObject* other = world.CreateObject("Other");
  other->tag = "MainCamera";
  Camera* second = other->AddComponent<Camera>();
  EXPECT_EQ(Camera::main(), second);
  // The camera component itself stays enabled here; its inactive object is enough to rule it out.
  other->SetActive(false);
  EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(VisibilityTest, ScreenPointsAndRaysUseBottomLeftPixels) {
  camera->transform().SetPosition(Vec3(1, 2, 3));
  camera->transform().SetEulerAngles(Vec3(10, 30, 0));
  // The point is given in the camera's own space: 2 right, 1 down, 15 ahead. With 300 / tan(30°) ≈
  // 520 pixels per unit of slope it lands near x = 400 + 69 and y = 300 - 35, and the depth comes
  // back as z. The local name hides the fixture's World.
  Vec3 world = camera->transform().TransformPoint(Vec3(2, -1, 15));
  Vec3 screen = camera->WorldToScreenPoint(world);
  EXPECT_NEAR(screen.z, 15, 1e-3f);
  EXPECT_GT(screen.x, 400);  // right of centre
  EXPECT_LT(screen.y, 300);  // below centre
  Ray ray = camera->ScreenPointToRay(Vec2(screen));
  // The direction is measured from the ray's own origin, so the check holds wherever along the
  // line of sight the ray starts.
  Vec3 toWorld = glm::normalize(world - ray.origin);
  EXPECT_NEAR(glm::dot(toWorld, ray.direction), 1, 1e-5f);
  EXPECT_LT(glm::distance(camera->ScreenToWorldPoint(screen), world), 1e-3f);

  Ray centre = camera->ScreenPointToRay(Vec2(400, 300));
  EXPECT_NEAR(glm::dot(centre.direction, camera->transform().forward()), 1, 1e-5f);
  // y counts upwards, so (0, 600) is the top left and its ray leans up and to the left.
  Ray topLeft = camera->ScreenPointToRay(Vec2(0, 600));
  EXPECT_GT(glm::dot(topLeft.direction, camera->transform().up()), 0);
  EXPECT_LT(glm::dot(topLeft.direction, camera->transform().right()), 0);
}

}  // namespace

ENGINE_REGISTER(SightProbe) {}

}  // namespace engine::test
