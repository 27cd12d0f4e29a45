/*
 * Steps a world one frame at a time and checks in which frame each scene load or unload takes
 * effect, and in what order the objects' lifecycle calls reach the journal. SetUp writes three
 * small scenes: A and B sit in the build list by index, while North can be reached by name alone.
 * A request returns its operation at once, and the tests read isDone, progress and failed between
 * calls to Frame(). Finished loads show up through IsLoaded, Find and journal entries such as
 * "B.OnEnable", whose prefix is the label of the Gadget in that scene.
 */
#include <gtest/gtest.h>

#include "ContentFixture.h"
#include "engine/core/Sequence.h"

namespace engine::test {
namespace {

// Waits for a scene load the way the loading screen does, noting the frame it resumes in.
class LoadWaiter : public Behaviour {
  ENGINE_CLASS(LoadWaiter, Behaviour)
 public:
  // Both values stay at -1 until the sequence passes the matching wait, so a wait that never ends
  // cannot look like a real frame number.
  int64_t resumedFrame = -1;
  int64_t resumedAgainFrame = -1;
  // The operations are taken by value because a coroutine copies its parameters into its own
  // frame. References could dangle once the caller's variables are gone, while the sequence is
  // still suspended.
  Sequence Await(std::shared_ptr<AsyncOperation> load, std::shared_ptr<AsyncOperation> unload) {
    co_await WaitFor(load);
    resumedFrame = world().clock().frameCount;
    // The condition is made before the co_await (see WaitFor for why).
    auto unloaded = [unload] { return unload->isDone(); };
    co_await WaitUntil(unloaded);
    resumedAgainFrame = world().clock().frameCount;
  }
};
ENGINE_REGISTER(LoadWaiter) {}

class SceneManagerTest : public ContentTest {
 protected:
  void SetUp() override {
    ContentTest::SetUp();
    // For "A" the pieces join to {"objects": [{"name": "A", "components": [{"type": "Gadget",
    // "label": "A"}]}]}. Object, label and scene share one name, so Find("/B") and "B.OnCreate"
    // both point to scene B.
    for (const char* name : {"A", "B", "North"})
      Write(std::string("scenes/") + name + ".json",
            std::string(R"({"objects": [{"name": ")") + name + R"(", "components": [{"type": "Gadget", "label": ")" +
                name + R"("}]}]})");
    // List order gives the build index: A is 0 and B is 1. North goes in the second list and has
    // no index, which is reported as -1.
    WriteBuildList({{"A", "scenes/A.json"}, {"B", "scenes/B.json"}}, {{"North", "scenes/North.json"}});
  }
  int64_t frame() const { return world.clock().frameCount; }
  void Frame() { world.Frame(0.02f); }
};

TEST_F(SceneManagerTest, AsyncLoadIsBuiltNextFrameAndGoesLiveTheFrameAfterDoneFlippingOnce) {
  Frame();
  auto op = SceneManager::LoadSceneAsync("B");
  EXPECT_FALSE(op->isDone());
  EXPECT_EQ(op->progress(), 0);
  EXPECT_EQ(op->sceneName(), "B");
  EXPECT_EQ(op->buildIndex(), 1);

  Frame();  // built, inactive
  EXPECT_FALSE(op->isDone());
  // At 0.9 the scene's objects exist but are held inactive. That is why Find misses them and no
  // OnCreate has been noted yet.
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  EXPECT_FALSE(SceneManager::IsLoaded("B"));
  EXPECT_EQ(Find("/B"), nullptr);
  EXPECT_TRUE(Journal().empty());

  int flips = 0;
  bool was = false;
  // Each change of isDone adds one to flips. Running on for several frames after the load is done
  // would also catch a flag that falls back, which would give 2 or more.
  for (int i = 0; i < 4; ++i) {
    Frame();
    flips += op->isDone() != was;
    was = op->isDone();
  }
  EXPECT_EQ(flips, 1);
  EXPECT_FALSE(op->failed());
  EXPECT_EQ(op->progress(), 1);
  EXPECT_TRUE(SceneManager::IsLoaded("B"));
  EXPECT_EQ(SceneManager::GetSceneByBuildIndex(1), SceneManager::GetActiveScene());
  EXPECT_EQ(Journal(), (std::vector<std::string>{"B.OnCreate", "B.OnEnable"}));
}

TEST_F(SceneManagerTest, QuickLoadIsDoneAfterOneFrameButNotBeforeEarlierRequests) {
  auto slow = SceneManager::LoadSceneAsync("A", LoadMode::Additive);
  // LoadScene needs one frame where LoadSceneAsync needs two, but requests finish in the order
  // they were made. The quick load of North therefore waits for A and goes live in the same frame,
  // after it.
  auto quick = SceneManager::LoadScene("North", LoadMode::Additive);
  Frame();
  EXPECT_FALSE(slow->isDone());
  EXPECT_FALSE(quick->isDone());  // waits for the load asked before it
  Frame();
  EXPECT_TRUE(slow->isDone() && quick->isDone());
  EXPECT_EQ(Journal(), (std::vector<std::string>{"A.OnCreate", "A.OnEnable", "North.OnCreate", "North.OnEnable"}));

  // With nothing queued ahead of it, the same kind of request is done after a single frame.
  auto alone = SceneManager::LoadScene("B", LoadMode::Additive);
  Frame();
  EXPECT_TRUE(alone->isDone());
}

TEST_F(SceneManagerTest, SingleLoadReplacesEverySceneButThePersistentObjects) {
  ASSERT_NE(SceneManager::LoadNow("A"), nullptr);
  ASSERT_NE(SceneManager::LoadNow("North", LoadMode::Additive), nullptr);
  SceneObject* keeper = world.CreateObject("Keeper");
  keeper->AddComponent<Gadget>()->label = "keeper";
  world.DontDestroyOnLoad(*keeper);
  // Drops the entries made while setting up A, North and the keeper, so the list below holds only
  // what the replacing load causes.
  Journal().clear();

  // Index 1 is scene B. Leaving out the mode asks for a load that replaces the open scenes.
  auto op = SceneManager::LoadSceneAsync(1);
  Frame();
  Frame();
  ASSERT_TRUE(op->isDone());
  // The old scenes were switched off and destroyed before the new one went live.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"A.OnDisable", "A.OnDestroy", "North.OnDisable", "North.OnDestroy",
                                                 "B.OnCreate", "B.OnEnable"}));
  EXPECT_FALSE(SceneManager::IsLoaded("A"));
  EXPECT_FALSE(SceneManager::IsLoaded("North"));
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "B");
  EXPECT_NE(Find("/Keeper"), nullptr);
  EXPECT_TRUE(keeper->GetComponent<Gadget>()->isActiveAndEnabled());
  // The two survivors are B's own object and the keeper.
  EXPECT_EQ(LiveObjectCount(), 2);
}

TEST_F(SceneManagerTest, AdditiveLoadAddsASceneAndUnloadTakesItAwayInALaterFrame) {
  // The pointer is kept to show below that an additive load leaves the active scene as it was.
  Scene* a = SceneManager::LoadNow("A");
  auto load = SceneManager::LoadSceneAsync("North", LoadMode::Additive);
  Frame();
  Frame();
  ASSERT_TRUE(load->isDone());
  EXPECT_TRUE(SceneManager::IsLoaded("A"));
  EXPECT_TRUE(SceneManager::IsLoaded("North"));
  EXPECT_EQ(SceneManager::GetActiveScene(), a);
  EXPECT_EQ(load->buildIndex(), -1);

  Journal().clear();
  // The request alone changes nothing: North stays loaded until the next Frame(), so code running
  // later in the same frame still finds it.
  auto unload = SceneManager::UnloadSceneAsync("North");
  EXPECT_FALSE(unload->isDone());
  EXPECT_TRUE(SceneManager::IsLoaded("North"));
  Frame();
  EXPECT_TRUE(unload->isDone());
  EXPECT_FALSE(unload->failed());
  EXPECT_FALSE(SceneManager::IsLoaded("North"));
  EXPECT_EQ(Find("/North"), nullptr);
  EXPECT_EQ(Journal(), (std::vector<std::string>{"North.OnDisable", "North.OnDestroy"}));
  EXPECT_TRUE(SceneManager::IsLoaded("A"));
}

TEST_F(SceneManagerTest, UnloadAskedRightAfterALoadWaitsForIt) {
  auto load = SceneManager::LoadSceneAsync("North", LoadMode::Additive);
  // North is not loaded at this point, yet the unload is accepted because its load is pending. The
  // first frame builds the scene, the second makes it live and the third takes it away.
  auto unload = SceneManager::UnloadSceneAsync("North");
  for (int i = 0; i < 3; ++i) Frame();
  EXPECT_TRUE(load->isDone() && unload->isDone());
  EXPECT_FALSE(unload->failed());
  EXPECT_FALSE(SceneManager::IsLoaded("North"));
  EXPECT_EQ(Journal().back(), "North.OnDestroy");
}

TEST_F(SceneManagerTest, TimedSequenceWaitsForTheLoadAcrossTheSceneChange) {
  SceneObject* screen = world.CreateObject("LoadingScreen");
  // Loading A replaces the open scenes. Without this the screen would be destroyed along with its
  // waiter, and the sequence would end before it could note a frame.
  world.DontDestroyOnLoad(*screen);
  auto* waiter = screen->AddComponent<LoadWaiter>();
  Frame();
  auto load = SceneManager::LoadSceneAsync("A");
  auto unload = SceneManager::UnloadSceneAsync("A");
  // Both results are measured from the frame of the request. If asked is 1, the scene goes live
  // and the first wait ends in frame 3, then the unload and the second wait end in frame 4.
  int64_t asked = frame();
  waiter->StartSequence(waiter->Await(load, unload));
  for (int i = 0; i < 4; ++i) Frame();
  EXPECT_EQ(waiter->resumedFrame, asked + 2);  // in the frame the scene went live
  EXPECT_EQ(waiter->resumedAgainFrame, asked + 3);
  EXPECT_TRUE(load->isDone() && unload->isDone());
}

TEST_F(SceneManagerTest, UnknownScenesFailAtOnceWithALogLine) {
  LogCapture log;
  // Requests that cannot be met still return an operation rather than null. It is done and failed
  // before any frame runs, so a caller waiting on it is not held up.
  auto byIndex = SceneManager::LoadSceneAsync(7);
  EXPECT_TRUE(byIndex->isDone() && byIndex->failed());
  EXPECT_TRUE(log.Contains("no scene has build index 7 (the build list has 2)"));
  auto negative = SceneManager::LoadScene(-1);
  EXPECT_TRUE(negative->failed());
  auto byName = SceneManager::LoadSceneAsync("Nowhere", LoadMode::Additive);
  EXPECT_TRUE(byName->isDone() && byName->failed());
  EXPECT_TRUE(log.Contains("no scene is named Nowhere in the build list"));
  // A is in the build list but neither loaded nor pending, so there is nothing to unload and
  // nothing to wait for.
  auto unload = SceneManager::UnloadSceneAsync("A");
  EXPECT_TRUE(unload->isDone() && unload->failed());
  EXPECT_TRUE(log.Contains("cannot unload scene A: it is not loaded"));
  // LoadNow has no operation to carry a failure, so it returns null. The text "9" is read as a
  // build index, here one past the end of the list.
  EXPECT_EQ(SceneManager::LoadNow("9"), nullptr);
  EXPECT_EQ(SceneManager::LoadNow("Nowhere"), nullptr);
  Frame();
  // The failed requests, run through a frame, leave the scene that was active before them in
  // place.
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Untitled");
}

TEST_F(SceneManagerTest, BuildListNamesScenesByIndexAndSubScenesByName) {
  EXPECT_EQ(SceneManager::sceneCountInBuildSettings(), 2);
  EXPECT_EQ(SceneManager::SceneNameAt(0), "A");
  EXPECT_EQ(SceneManager::SceneNameAt(2), "");
  Scene* north = SceneManager::LoadNow("North");
  ASSERT_NE(north, nullptr);
  EXPECT_EQ(north->name(), "North");
  EXPECT_EQ(north->buildIndex(), -1);
  // Text made of digits is taken as a build index, so "0" loads A.
  EXPECT_EQ(SceneManager::LoadNow("0")->name(), "A");
  EXPECT_EQ(SceneManager::GetSceneByName("A"), SceneManager::GetActiveScene());
}

TEST_F(SceneManagerTest, BadBuildListEntriesAreLoggedAndLeftOut) {
  // Item 1 repeats the name A and item 2 has no name, so both are dropped. Dropped items use up no
  // index: B is the fourth item but gets build index 1.
  Write("build.json", R"({"scenes": [{"name": "A", "file": "scenes/A.json"}, {"name": "A", "file": "scenes/B.json"},
                                      {"file": "scenes/B.json"}, {"name": "B", "file": "scenes/B.json"}],
                          "extras": 1})");
  LogCapture log;
  BuildList::Reload();
  EXPECT_TRUE(log.Contains("build.json: scenes item 1: the name A is used twice"));
  EXPECT_TRUE(log.Contains("build.json: scenes item 2: expected {\"name\": text, \"file\": content path}"));
  EXPECT_TRUE(log.Contains("build.json: field extras: no such key of the build list"));
  EXPECT_EQ(SceneManager::sceneCountInBuildSettings(), 2);
  EXPECT_EQ(SceneManager::SceneNameAt(1), "B");

  // A file that does not parse leaves an empty list; the two entries read before are not kept.
  Write("build.json", "{\"scenes\": [");
  BuildList::Reload();
  EXPECT_EQ(SceneManager::sceneCountInBuildSettings(), 0);
  EXPECT_TRUE(log.Contains("build.json: parse error"));
}

TEST_F(SceneManagerTest, DetachDropsPendingLoadsWithoutLeavingTheirObjects) {
  auto op = SceneManager::LoadSceneAsync("A");
  Frame();  // built, waiting to go live
  // Detaching settles the pending operation as failed and removes the objects already built for
  // it. The object count is 0 before another frame has run.
  SceneManager::Detach(world);
  EXPECT_TRUE(op->isDone() && op->failed());
  EXPECT_EQ(world.AllObjects().size(), 0u);
  Frame();
  EXPECT_FALSE(SceneManager::IsLoaded("A"));
  // With no world attached, a request fails at once instead of waiting in the queue for one.
  auto unattached = SceneManager::LoadSceneAsync("A");
  EXPECT_TRUE(unattached->failed());
  SceneManager::Attach(world);
}

}  // namespace
}  // namespace engine::test
