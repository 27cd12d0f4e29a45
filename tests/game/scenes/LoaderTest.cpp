/*
 * Drives the loading screen frame by frame over the small scenes the flow fixture writes. A
 * request names a scene by its build number and a delay in seconds, and raises IsLoading; while
 * the flag is up the screen and music fade in and further requests are dropped. The tests lower
 * the flag by hand, in the destination scene's place, before they ask again.
 */
#include <gtest/gtest.h>

#include "FlowFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Math.h"

namespace game::test {
namespace {

using engine::SceneObject;
using engine::Vec3;

class LoaderTest : public FlowTest {
 protected:
  // The base comes first, because it makes the temporary content folder that WriteScenes fills.
  // Menu is then the scene on show, so a move to Town or back can be seen.
  void SetUp() override {
    FlowTest::SetUp();
    WriteScenes();
    ASSERT_TRUE(engine::SceneManager::LoadNow("Menu"));
  }
};

TEST_F(LoaderTest, SecondRequestWhileLoadingIsIgnoredAndOnlyTheDestinationClearsTheFlag) {
  Loader* loader = MakeBootObject();
  Frame();
  loader->StartLoading(3, 2);
  loader->StartLoading(1, 0);  // a second press: dropped
  EXPECT_TRUE(loader->IsLoading);
  // At 60 frames a second this is 114 frames of the 120 that the two-second delay takes; the 12
  // that follow carry it past the end.
  Run(1.9f);
  EXPECT_EQ(ActiveScene(), "Menu");
  Run(0.2f);
  EXPECT_EQ(ActiveScene(), "Town");
  Run(1);
  EXPECT_EQ(ActiveScene(), "Town");
  EXPECT_TRUE(loader->IsLoading);  // the sequence never clears it
  EXPECT_EQ(Loader::Instance, loader);

  loader->IsLoading = false;  // the town dismissed it: a new request is taken
  loader->StartLoading(2, 0);
  Run(0.1f);
  EXPECT_EQ(ActiveScene(), "Menu");
}

TEST_F(LoaderTest, ScreenAndMusicFadeWithTheFlag) {
  engine::SceneObject* boot = world.CreateObject("Boot");
  world.DontDestroyOnLoad(*boot);
  auto* music = boot->AddComponent<engine::AudioSource>();
  music->volume = 0;
  engine::SceneObject* canvas = world.CreateObject("Canvas");
  canvas->transform().SetParent(&boot->transform(), false);
  auto* group = canvas->AddComponent<engine::CanvasGroup>();
  group->alpha = 0;
  // Added last, after the music and the canvas exist: the group and the source are expected to be
  // found at once, before any frame has run.
  Loader* loader = boot->AddComponent<Loader>();
  EXPECT_EQ(loader->group, group);
  EXPECT_EQ(loader->aud, music);

  loader->StartLoading(3, 0);
  Frame();
  EXPECT_GT(group->alpha, 0);  // fading in on the very frame of the request
  Run(0.1f);
  EXPECT_FLOAT_EQ(group->alpha, 1);
  Run(0.4f);
  // By now 1 + 6 + 24 = 31 frames have run, about 0.52 s, so the volume climbs by roughly one a
  // second.
  EXPECT_NEAR(music->volume, 0.5f, 0.02f);

  loader->IsLoading = false;
  Run(0.1f);
  EXPECT_FLOAT_EQ(group->alpha, 0);
  EXPECT_GT(music->volume, 0.3f);  // the music fades more slowly
  Run(0.5f);
  // 36 frames, 0.6 s, have passed since the flag fell, more than the 0.52 or so of volume needs at
  // that same rate.
  EXPECT_FLOAT_EQ(music->volume, 0);
}

TEST_F(LoaderTest, EachLoadShowsOneFreshBackgroundAndFigureAndAnimatesThemWhileLoading) {
  Loader* loader = MakeBootObject();
  SceneObject& canvas = loader->group->object();
  std::vector<SceneObject*> backs, figures;
  for (int i = 0; i < 3; ++i) {
    SceneObject* b = world.CreateObject("Back" + std::to_string(i));
    b->transform().SetParent(&canvas.transform(), false);
    b->SetActive(false);
    backs.push_back(b);
    loader->backgrounds.emplace_back(b);
    SceneObject* f = world.CreateObject("Figure" + std::to_string(i));
    f->transform().SetParent(&canvas.transform(), false);
    // The starting x differs from -265, so the check below proves that choosing a figure places
    // it, while its y and z stay as they were.
    f->transform().SetLocalPosition(Vec3(40, -140, 3));
    f->SetActive(false);
    figures.push_back(f);
    loader->vorns.emplace_back(f);
  }
  SceneObject* icon = world.CreateObject("Icon");
  loader->loadingIcon = icon;
  loader->slideSpeed = 50;
  loader->backR = Vec3(0, 0, 10);
  auto shown = [](const std::vector<SceneObject*>& all) {
    int n = 0;
    for (SceneObject* o : all) n += o->activeSelf() ? 1 : 0;
    return n;
  };

  Frame();  // the look is chosen before the first frame
  EXPECT_EQ(shown(backs), 1);
  EXPECT_EQ(shown(figures), 1);
  EXPECT_EQ(loader->vorn->transform().localPosition(), Vec3(-265, -140, 3));

  // Every round spoils the scale and rotation of the current background first, so a request that
  // picks the same one again must still reset it. The flag is lowered before each request, or the
  // request would be dropped.
  for (int load = 0; load < 4; ++load) {
    loader->IsLoading = false;
    loader->backG->transform().SetLocalScale(Vec3(0.5f));
    loader->backG->transform().Rotate(Vec3(0, 0, 30));
    // The five-second delay keeps the scene change well clear of the one second of animation
    // measured below.
    loader->StartLoading(2, 5);
    ASSERT_TRUE(loader->backG->activeSelf());
    EXPECT_EQ(shown(backs), 1);
    EXPECT_EQ(shown(figures), 1);
    EXPECT_EQ(loader->backG->transform().localScale(), Vec3(1));
    EXPECT_NEAR(engine::math::Angle(loader->backG->transform().localRotation(), engine::math::Identity()), 0, 1e-3);
    EXPECT_FLOAT_EQ(loader->vorn->transform().localPosition().x, -265);
  }

  Run(1);
  // slideSpeed is in units a second: 50 for one second takes x from -265 to -215.
  EXPECT_NEAR(loader->vorn->transform().localPosition().x, -265 + 50, 0.5f);
  // The scale moves as one vector, 0.01 a second along the diagonal.
  EXPECT_NEAR(glm::length(loader->backG->transform().localScale() - Vec3(1)), 0.01f, 1e-4f);
  // backR is in degrees a second, so z has turned by 10.
  EXPECT_NEAR(loader->backG->transform().localEulerAngles().z, 10, 0.1f);
  EXPECT_NEAR(icon->transform().localEulerAngles().z, 200, 0.5f);
}

}  // namespace
}  // namespace game::test
