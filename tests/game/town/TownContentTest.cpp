// What the town holds, checked on the real content: the counts and variety of
// its buildings, the districts and their streaming, the game's tags on the
// right kind of objects, and the managers tied to the town's objects.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "TownFixture.h"
#include "engine/nav/NavGeometry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/HitReaction.h"
#include "game/core/GameManager.h"
#include "game/core/Tags.h"
#include "game/economy/Bank.h"
#include "game/fx/FxManager.h"
#include "game/player/PlayerController.h"
#include "game/player/Secret.h"
#include "game/scenes/FirstLoad.h"
#include "game/scenes/MySceneManager.h"

namespace game::test {
namespace {

using engine::Collider;
using engine::SceneObject;
using engine::Vec3;

// Passing 0 as the position lets rfind match only at the very start, so "Block22" passes for
// "Block" and a name that merely contains the prefix does not.
bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

/// The buildings of the districts: the "Building" objects of their blocks.
std::vector<SceneObject*> Buildings(const std::vector<SceneObject*>& objects) {
  std::vector<SceneObject*> found;
  // Both names are tested by prefix, so "Building01" under "Block22" counts while its "Door" does
  // not. The parent is checked before it is dereferenced, because a root object has none.
  for (SceneObject* o : objects)
    if (StartsWith(o->name, "Building") && o->transform().parent() &&
        StartsWith(o->transform().parent()->object().name, "Block"))
      found.push_back(o);
  return found;
}

TEST_F(TownTest, TownAndEveryDistrictLoadWithoutErrors) {
  // The message after << is evaluated only when the expectation fails, so front() is never called
  // on an empty list.
  EXPECT_TRUE(loadErrors.empty()) << loadErrors.front();
  ASSERT_NE(town, nullptr);
  // The fixture keeps only the districts whose load returned a scene, so equal counts mean that
  // none of them failed to load.
  EXPECT_EQ(districts.size(), engine::BuildList::Current().subScenes().size());
  EXPECT_GE(districts.size(), 4u);
  // Modest enough to load quickly: people and parked vehicles are whole
  // figures of a few dozen objects each.
  EXPECT_LT(Objects().size(), 8000u);
}

TEST_F(TownTest, ManyBuildingsOfVariedSizeAndColourEachSolidAndAnObstacle) {
  std::vector<SceneObject*> buildings = Buildings(Objects());
  EXPECT_GE(buildings.size(), 30u);
  std::set<std::string> colours;
  std::set<long> footprints;
  // These starting values make the last check fail if no piece is measured: 0 - 1e9 is far below
  // 10.
  float lowest = 1e9f, tallest = 0;
  for (SceneObject* b : buildings) {
    EXPECT_FALSE(b->GetComponentsInChildren<engine::BoxCollider>().empty()) << b->Path();
    auto pieces = b->GetComponentsInChildren<engine::NavGeometry>();
    // any_of is false for an empty list, so a building with no navigation pieces fails here just
    // like one whose pieces are all walkable.
    EXPECT_TRUE(std::any_of(pieces.begin(), pieces.end(), [](auto* g) { return !g->walkable; })) << b->Path();
    for (auto* r : b->GetComponentsInChildren<engine::MeshRenderer>()) {
      // Only the main shells are measured; other parts of a building would inflate the counts of
      // colours and footprints.
      if (r->object().name != "Body" && r->object().name != "WallBack") continue;
      Vec3 size = r->meshScale;
      colours.insert(std::to_string(r->color.r) + "," + std::to_string(r->color.g) + "," + std::to_string(r->color.b));
      // Width and depth are rounded to half units and packed into one number: 12.3 by 8 gives 25 *
      // 1000 + 16 = 25016. Turning a building round changes its key, as 12 by 8 gives 24016 and 8
      // by 12 gives 16024. Keys stay distinct while the doubled depth is below 1000.
      footprints.insert(std::lround(size.x * 2) * 1000 + std::lround(size.z * 2));
      // A "WallBack" counts as 4.5 high whatever its mesh scale; only a "Body" gives its own
      // height.
      float top = r->object().name == "Body" ? size.y : 4.5f;
      lowest = std::min(lowest, top), tallest = std::max(tallest, top);
    }
  }
  EXPECT_GE(colours.size(), 10u);
  EXPECT_GE(footprints.size(), 10u);
  EXPECT_GE(tallest - lowest, 10);
}

TEST_F(TownTest, GravestonesAreSolidSoNeitherWalkerNorViewGoesInside) {
  auto* fx = world->FindObjectOfType<FxManager>(true);
  ASSERT_TRUE(fx && fx->spookyStuff);  // the night's scenery, switched off by day
  engine::Transform* graveyard = fx->spookyStuff->transform().Find("Graveyard");
  ASSERT_NE(graveyard, nullptr);
  // An empty graveyard would let the loop below pass without checking anything.
  ASSERT_FALSE(graveyard->children().empty());
  for (engine::Transform* t : graveyard->children()) {
    SceneObject* g = &t->object();
    auto* box = g->GetComponent<engine::BoxCollider>();
    // This has to be an ASSERT, since the next line dereferences the collider.
    ASSERT_NE(box, nullptr) << g->Path();
    EXPECT_FALSE(box->isTrigger) << g->Path();
  }
}

TEST_F(TownTest, DistrictsAreStreamedFromTheirOwnPointsAndEachHasAFirstLoad) {
  const auto& subScenes = engine::BuildList::Current().subScenes();
  auto* streamer = world->FindObjectOfType<MySceneManager>();
  ASSERT_NE(streamer, nullptr);
  // The streamer's lists run parallel to the build list and share the index i below, so their
  // sizes must match before the loop reads them. The names must also come in the same order.
  ASSERT_EQ(streamer->sceneNames.size(), subScenes.size());
  ASSERT_EQ(streamer->distance.size(), subScenes.size());
  ASSERT_EQ(streamer->scenePositions.size(), subScenes.size());
  for (size_t i = 0; i < subScenes.size(); ++i) {
    SCOPED_TRACE(subScenes[i].name);
    EXPECT_EQ(streamer->sceneNames[i], subScenes[i].name);
    engine::Scene* scene = engine::SceneManager::GetSceneByName(subScenes[i].name);
    ASSERT_NE(scene, nullptr);
    int markers = 0;
    // Only root objects are searched, so a FirstLoad on a child would not be counted.
    for (SceneObject* root : scene->RootObjects()) markers += root->GetComponent<FirstLoad>() ? 1 : 0;
    EXPECT_EQ(markers, 1);
    std::vector<SceneObject*> own;
    // Buildings of the whole town are gathered again and narrowed to those whose scene is this
    // district.
    for (SceneObject* b : Buildings(Objects()))
      if (b->scene() == scene) own.push_back(b);
    ASSERT_FALSE(own.empty());
    // Its point stands among its own buildings, and every one of them is within its radius.
    ASSERT_TRUE(streamer->scenePositions[i]);
    Vec3 point = streamer->scenePositions[i]->transform().position(), sum{0};
    for (SceneObject* b : own) {
      sum += b->transform().position();
      EXPECT_LT(engine::math::Distance(point, b->transform().position()), streamer->distance[i]) << b->Path();
    }
    // The point must lie within 40 of the buildings' mean position: with two at x = 100 and x =
    // 140 the mean is 120, so a point at 130 is 10 away. The ASSERT on own above rules out a
    // division by zero.
    EXPECT_LT(engine::math::Distance(point, sum / static_cast<float>(own.size())), 40);
  }
}

bool ReactsToHits(SceneObject* o) {
  // The cast asks each component at run time whether it is a HitReaction, so one reaction of any
  // concrete type is enough.
  for (engine::Component* c : o->GetComponents<engine::Component>())
    if (dynamic_cast<HitReaction*>(c)) return true;
  return false;
}

// Each tag of the game on the kind of object its readers expect.
TEST_F(TownTest, TagsAreTheGamesOwnAndSitOnTheRightObjects) {
  // Some rules below capture this lambda by reference, so it must stay in scope for as long as
  // they are called.
  auto trigger = [](SceneObject* o) {
    auto* c = o->GetComponent<Collider>();
    return c && c->isTrigger;
  };
  struct Rule {
    const char* tag;
    size_t atLeast;
    std::function<bool(SceneObject*)> holds;
  };
  const Rule rules[] = {
      {"Tree", 20,
       [](SceneObject* o) {
         // The collider is looked for on the tree's direct children; one on the tagged object
         // itself does not satisfy the rule.
         for (engine::Transform* t : o->transform().children())
           if (t->object().GetComponent<Collider>()) return true;
         return false;
       }},
      {"Fence", 20, [&](SceneObject* o) { return trigger(o) && o->transform().parent(); }},
      {"Phzx", 10,
       [](SceneObject* o) { return o->GetComponent<engine::RigidBody>() && o->GetComponent<Collider>(); }},
      {"Save", 2, trigger},
      {"Inter", 4, trigger},
      {"Finish", 1, trigger},
      {"CarNav", 8, trigger},
      {"Tv", 1, [&](SceneObject* o) { return trigger(o) && !o->transform().children().empty(); }},
      {"HDoor", 4, [](SceneObject* o) { return o->GetComponent<Collider>() != nullptr; }},
      {"MainCamera", 1, [](SceneObject* o) { return o->GetComponent<engine::Camera>() != nullptr; }},
      // A shot reaches a hit reaction only on an "Act" object: each one must have some reaction.
      {"Act", 2, ReactsToHits},
  };
  std::set<std::string, std::less<>> known(tags::kAll.begin(), tags::kAll.end());
  // Untagged is added separately so that plain objects pass the check for known tags.
  known.emplace(tags::kUntagged);
  std::map<std::string, size_t> counts;
  for (SceneObject* o : Objects()) {
    EXPECT_TRUE(known.count(o->tag)) << o->Path() << " is tagged " << o->tag;
    ++counts[o->tag];
    // A known tag without a rule is counted but not checked further.
    for (const Rule& r : rules) {
      if (o->tag == r.tag) {
        EXPECT_TRUE(r.holds(o)) << o->Path() << " tagged " << r.tag;
      }
    }
  }
  // Indexing the map creates a zero for a tag that was never met, so a missing tag fails its
  // minimum instead of being skipped.
  for (const Rule& r : rules) EXPECT_GE(counts[r.tag], r.atLeast) << r.tag;
}

// The radio stands in the shop with the television; the cassette that
// belongs in it is hidden in another district.
TEST_F(TownTest, TheRadioSharesTheTelevisionsShopAndTheCassetteHidesElsewhere) {
  SceneObject *tv = nullptr, *radio = nullptr, *cassette = nullptr;
  // If several objects match, the last one visited is kept.
  for (SceneObject* o : Objects()) {
    if (o->tag == "Tv") tv = o;
    if (o->name == "Radio") radio = o;
    if (o->GetComponent<Secret>()) cassette = o;
  }
  ASSERT_TRUE(tv && radio && cassette);
  EXPECT_EQ(radio->transform().parent(), tv->transform().parent());
  EXPECT_NE(cassette->scene(), tv->scene());
}

TEST_F(TownTest, ManagersAreTiedToTheTownsObjects) {
  auto* fx = world->FindObjectOfType<FxManager>();
  ASSERT_NE(fx, nullptr);
  ASSERT_TRUE(fx->spookyStuff);
  EXPECT_EQ(fx->spookyStuff->Path(), "/Town/Spooky");
  EXPECT_FALSE(fx->spookyStuff->transform().children().empty());
  EXPECT_GE(fx->spinners.size(), 5u);
  for (const Spinner& s : fx->spinners) {
    ASSERT_TRUE(s.obj);
    EXPECT_NE(s.speed, 0) << s.obj->Path();
  }
  EXPECT_TRUE(fx->houseLight);

  auto* manager = world->FindObjectOfType<GameManager>();
  ASSERT_NE(manager, nullptr);
  ASSERT_TRUE(manager->worldMarker && manager->worldArrow);
  int finishes = 0;
  // Each comparison adds 0 or 1, and only the marker's direct children are looked at.
  for (engine::Transform* t : manager->worldMarker->transform().children()) finishes += t->object().tag == "Finish";
  EXPECT_EQ(finishes, 1);
  EXPECT_TRUE(manager->cash);  // dead people drop the same cash as lies about town
  EXPECT_EQ(world->FindObjectsOfType<Bank>().size(), 1u);

  engine::Camera* camera = engine::Camera::main();
  ASSERT_NE(camera, nullptr);
  EXPECT_NE(camera->object().GetComponentInParent<PlayerController>(), nullptr);  // the player's view
}

}  // namespace
}  // namespace game::test
