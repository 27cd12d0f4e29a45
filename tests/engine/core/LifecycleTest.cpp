/*
 * Checks when a component's lifecycle calls run as its object is created, switched off and on,
 * disabled or destroyed. The tests change the world between frames, step it, and compare the
 * journal written by Probe with the exact list expected. Creation and enabling happen during the
 * change itself, whereas the start call waits for the next frame and destruction for the end of
 * one. Later tests cover lookups by tag, path and hierarchy, where inactive objects are mostly
 * passed over.
 */
#include <gtest/gtest.h>

#include "Probe.h"
#include "engine/core/Log.h"

namespace engine::test {
namespace {

class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::SetStderr(false); }
  World world;
  std::vector<std::string> journal;

  // On an active object OnCreate and OnEnable run inside AddComponent, before the journal is set,
  // so they are not noted. The clear also drops entries left by other probes. OnStart is still to
  // come in the next frame.
  Probe* MakeProbe(SceneObject* o, std::string label) {
    auto* p = o->AddComponent<Probe>();
    p->journal = &journal;
    p->label = std::move(label);
    journal.clear();
    return p;
  }
};

TEST_F(LifecycleTest, NewComponentOnActiveObjectIsCreatedEnabledThenStartedBeforeItsFirstFrame) {
  SceneObject* o = world.CreateObject("thing");
  std::vector<std::string> early;
  auto* p = o->AddComponent<Probe>();
  p->journal = &journal;  // OnCreate/OnEnable already ran while journal was unset
  EXPECT_TRUE(p->isActiveAndEnabled());
  // Frames of 0.005 s stay below the 0.02 s physics step, so no OnPhysicsStep entry gets into the
  // exact lists in these tests.
  world.Frame(0.005f);
  EXPECT_EQ(journal, (std::vector<std::string>{"probe.OnStart", "probe.OnFrame", "probe.OnLateFrame"}));
}

TEST_F(LifecycleTest, SwitchingOffStopsFrameCallsAndSwitchingOnResumesWithoutSecondStart) {
  SceneObject* parent = world.CreateObject("parent");
  SceneObject* child = world.CreateObject("child");
  child->transform().SetParent(&parent->transform());
  Probe* p = MakeProbe(child, "c");
  // Uses up the child's OnStart, so that its absence after the parent is switched on again shows
  // it runs only once.
  world.Frame(0.005f);
  journal.clear();

  parent->SetActive(false);
  EXPECT_FALSE(child->activeInHierarchy());
  // The child's own switch is untouched; only its effective state follows the parent.
  EXPECT_TRUE(child->activeSelf());
  world.Frame(0.005f);
  EXPECT_EQ(journal, (std::vector<std::string>{"c.OnDisable"}));

  journal.clear();
  parent->SetActive(true);
  world.Frame(0.005f);
  EXPECT_EQ(journal, (std::vector<std::string>{"c.OnEnable", "c.OnFrame", "c.OnLateFrame"}));
  EXPECT_TRUE(p->isActiveAndEnabled());
}

TEST_F(LifecycleTest, ComponentOnInactiveObjectIsCreatedOnlyWhenActivated) {
  SceneObject* o = world.CreateObject("off");
  o->SetActive(false);
  // On an inactive object OnCreate is held back until activation, which leaves time to set the
  // journal and see it.
  auto* p = o->AddComponent<Probe>();
  p->journal = &journal;
  world.Frame(0.005f);
  EXPECT_TRUE(journal.empty());
  o->SetActive(true);
  EXPECT_EQ(journal, (std::vector<std::string>{"probe.OnCreate", "probe.OnEnable"}));
}

TEST_F(LifecycleTest, DisabledBehaviourIsCreatedButNotEnabledOrStarted) {
  SceneObject* o = world.CreateObject("off");
  o->SetActive(false);
  auto* p = o->AddComponent<Probe>();
  p->journal = &journal;
  // OnCreate follows the object's state alone. OnEnable and OnStart also need the behaviour to be
  // enabled, so they wait for SetEnabled(true).
  p->SetEnabled(false);
  o->SetActive(true);
  world.Frame(0.005f);
  EXPECT_EQ(journal, (std::vector<std::string>{"probe.OnCreate"}));
  p->SetEnabled(true);
  world.Frame(0.005f);
  EXPECT_EQ(journal, (std::vector<std::string>{"probe.OnCreate", "probe.OnEnable", "probe.OnStart",
                                               "probe.OnFrame", "probe.OnLateFrame"}));
}

TEST_F(LifecycleTest, DestructionTakesEffectAtTheEndOfTheFrame) {
  SceneObject* o = world.CreateObject("doomed");
  Probe* p = MakeProbe(o, "d");
  // A Ref turns false once its object has been destroyed, so it can be tested afterwards where the
  // raw pointer could not be used.
  Ref<SceneObject> ref(o);
  Ref<Probe> probeRef(p);
  world.Frame(0.005f);
  journal.clear();

  // Destroy only marks the object. It still gets its frame and late-frame calls in the coming
  // frame, then OnDisable and OnDestroy as that frame ends.
  world.Destroy(o);
  EXPECT_TRUE(ref);  // still there until the frame ends
  world.Frame(0.005f);
  EXPECT_EQ(journal, (std::vector<std::string>{"d.OnFrame", "d.OnLateFrame", "d.OnDisable", "d.OnDestroy"}));
  EXPECT_FALSE(ref);
  EXPECT_FALSE(probeRef);
}

TEST_F(LifecycleTest, DelayedDestructionOfOneComponent) {
  SceneObject* o = world.CreateObject("keeper");
  Probe* p = MakeProbe(o, "p");
  Ref<Probe> ref(p);
  world.Destroy(p, 0.5f);
  // Four frames reach 0.4 s, short of the 0.5 s delay; the fifth reaches it.
  for (int i = 0; i < 4; ++i) world.Frame(0.1f);
  EXPECT_TRUE(ref);
  world.Frame(0.1f);
  EXPECT_FALSE(ref);
  EXPECT_TRUE(o->Alive());
  EXPECT_EQ(o->GetComponent<Probe>(), nullptr);
}

TEST_F(LifecycleTest, DestroyingAParentDestroysChildren) {
  SceneObject* parent = world.CreateObject("parent");
  SceneObject* child = world.CreateObject("child");
  child->transform().SetParent(&parent->transform());
  MakeProbe(child, "c");
  Ref<SceneObject> childRef(child);
  // Only the parent is named, but its child and the child's component go in the same frame.
  world.Destroy(parent);
  world.Frame(0.005f);
  EXPECT_FALSE(childRef);
  EXPECT_EQ(journal.back(), "c.OnDestroy");
  EXPECT_EQ(world.AllObjects().size(), 0u);
}

TEST_F(LifecycleTest, FindByTagSeesActiveObjectsOnly) {
  SceneObject* a = world.CreateObject("a");
  a->tag = "Player";
  EXPECT_EQ(world.FindWithTag("Player"), a);
  // An inactive object keeps its tag but is passed over by both the single and the list lookup.
  a->SetActive(false);
  EXPECT_EQ(world.FindWithTag("Player"), nullptr);
  EXPECT_TRUE(world.FindObjectsWithTag("Player").empty());
}

TEST_F(LifecycleTest, LookupsInChildrenAndParent) {
  SceneObject* root = world.CreateObject("root");
  SceneObject* mid = world.CreateObject("mid");
  SceneObject* leaf = world.CreateObject("leaf");
  mid->transform().SetParent(&root->transform());
  leaf->transform().SetParent(&mid->transform());
  Probe* p = leaf->AddComponent<Probe>();
  EXPECT_EQ(root->GetComponentInChildren<Probe>(), p);
  EXPECT_EQ(leaf->GetComponentInParent<Probe>(), p);
  // The search upwards starts at the component's own object, so a probe finds itself.
  EXPECT_EQ(p->GetComponentInParent<Probe>(), p);
  // Switching off mid makes leaf inactive too. Passing true to the child lookups includes inactive
  // objects.
  mid->SetActive(false);
  EXPECT_EQ(root->GetComponentInChildren<Probe>(), nullptr);
  EXPECT_EQ(root->GetComponentInChildren<Probe>(true), p);
  EXPECT_EQ(root->GetComponentsInChildren<Probe>(true).size(), 1u);
  // This path starts below root and reaches inactive children, whereas world.Find takes a path
  // from the top and skips them.
  EXPECT_EQ(root->transform().Find("mid/leaf"), &leaf->transform());
  EXPECT_EQ(world.Find("/root/mid"), nullptr);  // inactive
}

}  // namespace
}  // namespace engine::test
