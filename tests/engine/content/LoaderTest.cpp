/*
 * Writes small JSON templates and scenes to content files, loads them, and checks the live objects
 * that result. Scenes go through WriteScene and SceneManager::LoadNow, templates through
 * Template::Load, whose prototype is then copied by Instantiate or by a "template" entry in
 * another file. Find and GadgetAt look up the results by path. Gadget records what it held when
 * OnCreate ran, and the journal records the order of callbacks, so the tests can tell a value set
 * in time from one set too late. The files must be written before the load that reads them.
 */
#include <gtest/gtest.h>

#include "ContentFixture.h"
#include "engine/core/Layers.h"
#include "engine/render/Light.h"

namespace engine::test {
namespace {

using LoaderTest = ContentTest;

// A folder that lists its tags lets every listed one through, and the default.
TEST_F(LoaderTest, ListedTagsAndUntaggedAreGivenInTemplatesScenesAndOverrides) {
  Write("tags.json", R"({"tags": ["Crate", "Lid"]})");
  Write("templates/crate.json", R"({"name": "Crate", "tag": "Crate", "children": [{"name": "Lid", "tag": "Lid"}]})");
  // The template entry has no name of its own, so the copy keeps the template's and is found at
  // /Crate. Its override is keyed by the child's name and changes the Lid's tag from "Lid" to
  // "Crate".
  WriteScene("Yard", R"([{"name": "Yard", "tag": "Untagged"},
                         {"template": "templates/crate.json", "overrides": {"Lid": {"tag": "Crate"}}}])");
  ASSERT_NE(SceneManager::LoadNow("Yard"), nullptr);
  EXPECT_EQ(Find("/Yard")->tag, "Untagged");
  EXPECT_EQ(Find("/Crate")->tag, "Crate");
  EXPECT_EQ(Find("/Crate/Lid")->tag, "Crate");
}

TEST_F(LoaderTest, NestedSceneIsBuiltWithEveryValueSetBeforeOnCreate) {
  // Mixes the accepted spellings: a layer by name or by number, and a scale as one number for all
  // three axes or as an array. Town's scale 2 must come out as (2, 2, 2), Door's as (1, 2, 3).
  WriteScene("Town", R"([
    {"name": "Town", "tag": "Respawn", "layer": "Water",
     "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0], "scale": 2},
     "children": [
       {"name": "Door", "layer": 9, "transform": {"position": [0, 0, 5], "scale": [1, 2, 3]},
        "components": [{"type": "Gadget", "label": "door", "speed": 2.5, "count": 3, "offset": [1, 0, 0],
                        "target": "./Hinge", "enabled": true}],
        "children": [{"name": "Hinge"}]},
       {"name": "Shed", "active": false,
        "components": [{"type": "Gadget", "label": "shed"}]}
     ]}
  ])");
  Scene* scene = SceneManager::LoadNow("Town");
  ASSERT_NE(scene, nullptr);
  EXPECT_EQ(SceneManager::GetActiveScene(), scene);

  SceneObject* town = Find("/Town");
  ASSERT_NE(town, nullptr);
  EXPECT_EQ(town->tag, "Respawn");
  EXPECT_EQ(town->layer(), Layers::FromName("Water"));
  EXPECT_EQ(town->transform().localPosition(), Vec3(1, 2, 3));
  EXPECT_NEAR(town->transform().localEulerAngles().y, 90, 1e-3);
  EXPECT_EQ(town->transform().localScale(), Vec3(2));
  EXPECT_EQ(town->scene(), scene);

  Gadget* door = GadgetAt("/Town/Door");
  ASSERT_NE(door, nullptr);
  EXPECT_EQ(door->object().layer(), 9);
  EXPECT_EQ(door->transform().localScale(), Vec3(1, 2, 3));
  EXPECT_EQ(door->count, 3);
  EXPECT_EQ(door->offset, Vec3(1, 0, 0));
  EXPECT_EQ(door->target.Get(), Find("/Town/Door/Hinge"));
  // OnCreate saw the authored values, the reference included.
  EXPECT_EQ(door->speedAtCreate, 2.5f);
  // Hinge is a child of the object whose component refers to it, so the whole tree has to be built
  // and its references resolved before the first OnCreate runs.
  EXPECT_EQ(door->targetAtCreate, Find("/Town/Door/Hinge"));
  // Compares the whole journal, not just its end: an entry from the inactive Shed would fail here.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"door.OnCreate", "door.OnEnable"}));

  // The switched-off object is there, waiting, its component not created yet.
  SceneObject* shed = town->transform().Find("Shed") ? &town->transform().Find("Shed")->object() : nullptr;
  ASSERT_NE(shed, nullptr);
  EXPECT_FALSE(shed->activeSelf());
  shed->SetActive(true);
  // No frame runs between SetActive and this check, so the waiting component has to be enabled
  // within the call itself.
  EXPECT_EQ(Journal().back(), "shed.OnEnable");
}

TEST_F(LoaderTest, ReferencesResolveToObjectsComponentsTemplatesAndAssets) {
  Write("templates/spark.json", R"({"name": "Spark"})");
  Write("sounds/ding.txt", "ding");
  // A path starting with "/" begins at the scene's roots; the others begin at the object carrying
  // the component, with "." for itself, "./Inner" for a child and ".." for the parent. A names B,
  // and B names /Other, both of which come later in the file, so references cannot be resolved
  // while the objects are still being read.
  WriteScene("Yard", R"([
    {"name": "Yard", "components": [{"type": "Marker", "id": 7}],
     "children": [
       {"name": "A", "components": [{"type": "Gadget", "label": "a",
          "target": "../B", "buddy": "/Yard/B", "anyPart": "..", "targets": ["/Yard", ".", "./Inner", "../B/Deep"],
          "spawn": "templates/spark.json", "clip": "sounds/ding.txt", "otherClip": "sounds/./ding.txt"}],
        "children": [{"name": "Inner"}]},
       {"name": "B", "components": [{"type": "Gadget", "label": "b", "buddy": "../A", "target": "/Other"}],
        "children": [{"name": "Deep"}]}
     ]},
    {"name": "Other"}
  ])");
  ASSERT_NE(SceneManager::LoadNow("Yard"), nullptr);
  Gadget* a = GadgetAt("/Yard/A");
  Gadget* b = GadgetAt("/Yard/B");
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->target.Get(), Find("/Yard/B"));
  EXPECT_EQ(a->buddy.Get(), b);  // a component reference names the object carrying it
  EXPECT_EQ(b->buddy.Get(), a);
  EXPECT_EQ(b->target.Get(), Find("/Other"));
  // The path gives only the object Yard; the component is then picked by the field's type. Marker
  // is the one component the scene lists there.
  EXPECT_EQ(a->anyPart.Get(), Find("/Yard")->GetComponent<Marker>());
  ASSERT_EQ(a->targets.size(), 4u);
  EXPECT_EQ(a->targets[0].Get(), Find("/Yard"));
  EXPECT_EQ(a->targets[1].Get(), Find("/Yard/A"));
  EXPECT_EQ(a->targets[2].Get(), Find("/Yard/A/Inner"));
  EXPECT_EQ(a->targets[3].Get(), Find("/Yard/B/Deep"));

  ASSERT_NE(a->spawn, nullptr);
  EXPECT_EQ(a->spawn->path(), "templates/spark.json");
  ASSERT_NE(a->spawn->prototype(), nullptr);
  // The prototype stays marked as one, while the copy made from it below is active at once.
  EXPECT_TRUE(a->spawn->prototype()->isPrototype());
  SceneObject* spark = a->spawn->Instantiate(Vec3(0, 5, 0), math::Identity());
  ASSERT_NE(spark, nullptr);
  EXPECT_TRUE(spark->activeInHierarchy());
  EXPECT_EQ(spark->transform().position(), Vec3(0, 5, 0));

  ASSERT_NE(a->clip, nullptr);
  EXPECT_EQ(a->clip->text, "ding");
  EXPECT_EQ(a->clip, a->otherClip);  // one asset, shared
  // Two spellings of one path, with and without "./", must lead to a single load, or the same
  // asset would be held twice.
  EXPECT_EQ(clipLoads, 1);
}

TEST_F(LoaderTest, TemplateUsedTwiceWithOverridesGivesIndependentCopies) {
  Write("templates/crate.json", R"({
    "name": "Crate", "tag": "Crate", "transform": {"position": [0, 1, 0]},
    "components": [{"type": "Gadget", "label": "crate", "speed": 1, "target": "./Lid"}],
    "children": [{"name": "Lid", "components": [{"type": "Gadget", "label": "lid", "count": 1}]}]
  })");
  // CrateA changes everything a copy can change, while CrateB changes only its name and so shows
  // what the template gives by itself. A listed component that the template already has is altered
  // in place, as Gadget is; one it lacks, such as Marker, is added.
  WriteScene("Store", R"([
    {"name": "Store", "children": [
      {"template": "templates/crate.json", "name": "CrateA", "transform": {"position": [5, 0, 0]},
       "components": [{"type": "Gadget", "speed": 5}, {"type": "Marker", "id": 2}],
       "overrides": {"Lid": {"active": false, "components": [{"type": "Gadget", "count": 9}]}},
       "children": [{"name": "Sticker"}]},
      {"template": "templates/crate.json", "name": "CrateB"}
    ]}
  ])");
  ASSERT_NE(SceneManager::LoadNow("Store"), nullptr);
  SceneObject* a = Find("/Store/CrateA");
  SceneObject* b = Find("/Store/CrateB");
  ASSERT_TRUE(a && b);
  Gadget* ga = a->GetComponent<Gadget>();
  Gadget* gb = b->GetComponent<Gadget>();
  EXPECT_EQ(ga->speed, 5);
  // The override has to be applied before OnCreate; a copy that was created first and changed
  // afterwards would have recorded the template's 1.
  EXPECT_EQ(ga->speedAtCreate, 5);
  EXPECT_EQ(gb->speed, 1);
  EXPECT_EQ(a->GetComponents<Gadget>().size(), 1u);  // overridden, not added
  EXPECT_EQ(a->GetComponent<Marker>()->id, 2);
  EXPECT_EQ(b->GetComponent<Marker>(), nullptr);
  EXPECT_EQ(a->tag, "Crate");
  // An override replaces the position and is not added to it: the template's (0, 1, 0) and the
  // entry's (5, 0, 0) give (5, 0, 0), not (5, 1, 0).
  EXPECT_EQ(a->transform().localPosition(), Vec3(5, 0, 0));
  EXPECT_EQ(b->transform().localPosition(), Vec3(0, 1, 0));  // where the template stands

  // References inside each copy point into that copy.
  EXPECT_EQ(ga->target.Get(), &a->transform().Find("Lid")->object());
  EXPECT_EQ(gb->target.Get(), Find("/Store/CrateB/Lid"));
  SceneObject& lidA = a->transform().Find("Lid")->object();
  EXPECT_FALSE(lidA.activeSelf());
  EXPECT_EQ(lidA.GetComponent<Gadget>()->count, 9);
  EXPECT_EQ(GadgetAt("/Store/CrateB/Lid")->count, 1);
  EXPECT_NE(Find("/Store/CrateA/Sticker"), nullptr);
  EXPECT_EQ(b->transform().Find("Sticker"), nullptr);

  // A change made while running must reach neither the sister copy nor the template's prototype,
  // which later copies are made from.
  ga->speed = 7;
  EXPECT_EQ(gb->speed, 1);
  TemplateRef crate = Template::Load("templates/crate.json");
  ASSERT_NE(crate, nullptr);
  EXPECT_EQ(crate->prototype()->GetComponent<Gadget>()->speed, 1);
}

TEST_F(LoaderTest, TemplatesNestAndStayHiddenOriginals) {
  Write("templates/crate.json", R"({"name": "Crate", "components": [{"type": "Gadget", "label": "crate"}],
                                    "children": [{"name": "Lid", "components": [{"type": "Gadget"}]}]})");
  Write("templates/stack.json", R"({"name": "Stack", "children": [
      {"template": "templates/crate.json", "name": "Bottom"},
      {"template": "templates/crate.json", "name": "Top", "transform": {"position": [0, 1, 0]},
       "overrides": {"Lid": {"name": "Cap"}}}]})");
  // A template's root may itself be a use of another template, here renamed and given one more
  // component. That makes three levels: pallet, stack, crate.
  Write("templates/pallet.json", R"({"template": "templates/stack.json", "name": "Pallet",
                                     "components": [{"type": "Marker", "id": 4}]})");
  TemplateRef pallet = Template::Load("templates/pallet.json");
  ASSERT_NE(pallet, nullptr);
  EXPECT_EQ(Template::Load("templates/pallet.json"), pallet);  // loaded once
  // Nothing of the originals is live or found, however deep.
  EXPECT_EQ(LiveObjectCount(), 0);
  EXPECT_TRUE(world.FindObjectsOfType<Gadget>(true).empty());
  // Building the prototypes must not run any component callback, or loading a template would
  // already start game code.
  EXPECT_TRUE(Journal().empty());

  SceneObject* copy = pallet->Instantiate(Vec3(3, 0, 0), math::Identity());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->name, "Pallet");
  EXPECT_EQ(copy->GetComponent<Marker>()->id, 4);
  EXPECT_NE(Find("/Pallet/Bottom/Lid"), nullptr);
  EXPECT_NE(Find("/Pallet/Top/Cap"), nullptr);
  // The copy's root stands at (3, 0, 0) and Top at (0, 1, 0) within it, which makes (3, 1, 0) in
  // the world.
  EXPECT_EQ(Find("/Pallet/Top")->transform().position(), Vec3(3, 1, 0));
  // Two crates with a Gadget on the body and one on the lid make four. The prototypes hold four
  // more, which must not be counted.
  EXPECT_EQ(world.FindObjectsOfType<Gadget>().size(), 4u);
}

TEST_F(LoaderTest, TemplateMayNameItselfInAFieldButNotUseItself) {
  // Naming the template in a field asks only for a reference to it, so this can be resolved. Using
  // it as a child would need its finished contents while they are still being built, as the a and
  // b pair below shows.
  Write("templates/seed.json", R"({"name": "Seed",
      "components": [{"type": "Gadget", "spawn": "templates/seed.json"}]})");
  TemplateRef seed = Template::Load("templates/seed.json");
  ASSERT_NE(seed, nullptr);
  EXPECT_EQ(seed->prototype()->GetComponent<Gadget>()->spawn, seed);
  SceneObject* sprout = seed->Instantiate();
  ASSERT_NE(sprout, nullptr);
  EXPECT_EQ(sprout->GetComponent<Gadget>()->spawn, seed);

  Write("templates/a.json", R"({"name": "A", "children": [{"template": "templates/b.json"}]})");
  Write("templates/b.json", R"({"name": "B", "children": [{"template": "templates/a.json"}]})");
  // Counted before the failing load, so that a half-built object left behind would show as a
  // difference.
  size_t objects = world.AllObjects().size();
  LogCapture log;
  EXPECT_EQ(Template::Load("templates/a.json"), nullptr);
  EXPECT_TRUE(log.Contains("templates/a.json -> templates/b.json -> templates/a.json"));
  EXPECT_EQ(world.AllObjects().size(), objects);
  EXPECT_EQ(Template::Load("templates/a.json"), nullptr);  // still refused, never half-cached
}

TEST_F(LoaderTest, ComponentKeyNamesTheClassSoThatTypeSetsAFieldAlsoInTemplateCopies) {
  // With "component" present, that key names the class and "type" is free to set the light's own
  // field. Without it, "type" names the class, as in the Gadget entry beside it.
  Write("templates/lamp.json", R"({"name": "Lamp",
    "components": [{"component": "Light", "type": "Point", "range": 4}, {"type": "Gadget", "label": "lamp"}]})");
  WriteScene("Street", R"([
    {"name": "Street", "children": [
      {"template": "templates/lamp.json", "name": "LampA"},
      {"template": "templates/lamp.json", "name": "LampB", "components": [{"component": "Light", "type": "Spot"}]}
    ]}
  ])");
  ASSERT_NE(SceneManager::LoadNow("Street"), nullptr);
  SceneObject* a = Find("/Street/LampA");
  SceneObject* b = Find("/Street/LampB");
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->GetComponent<Light>()->type, LightType::Point);
  EXPECT_EQ(a->GetComponent<Light>()->range, 4);
  EXPECT_EQ(a->GetComponent<Gadget>()->label, "lamp");  // entries with only "type" as before
  EXPECT_EQ(b->GetComponents<Light>().size(), 1u);      // the copy's light takes the override
  EXPECT_EQ(b->GetComponent<Light>()->type, LightType::Spot);
  // The override lists only the light's type, so the range of 4 still comes from the template.
  EXPECT_EQ(b->GetComponent<Light>()->range, 4);
}

}  // namespace
}  // namespace engine::test
