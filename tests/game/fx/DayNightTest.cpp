/*
 * Runs the effects manager's day and night cycle frame by frame and checks what follows the clock:
 * tints, ambience, sun, window glow, snow and noises. The animator's speed sets how fast the clock
 * moves, so tests that need night raise it to 60 and run until IsDay flips. Where the night has to
 * last, the speed goes back to 1 before anything is timed. Every test runs a few frames first, so
 * that the manager has started before its values are read.
 */
#include "FxFixture.h"
#include "game/fx/NightGlow.h"

#include <algorithm>
#include <memory>

#include "engine/particles/ParticleSystem.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"

namespace game::test {
namespace {

using engine::Color;

// Alpha is left out, so two colours that differ only in transparency count as near.
bool Near(Color a, Color b) {
  return std::abs(a.r - b.r) < 1e-3f && std::abs(a.g - b.g) < 1e-3f && std::abs(a.b - b.b) < 1e-3f;
}

class DayNightTest : public FxTest {
 protected:
  DayNightTest() {
    MakeFx(true);
    spooky = world.CreateObject("SpookyStuff");
    spooky->SetActive(false);
    fx->spookyStuff = spooky;
    // Separate materials, so a tint found on one cannot have been written to another.
    for (auto* m : {&fx->treeMat, &fx->skyMat, &fx->spriteMat}) *m = std::make_shared<engine::Material>();
  }

  /// Runs frames until the clip turns the day to `day`; false if it never does.
  bool RunUntilDay(bool day) {
    // 2000 frames are about 33 s. At speed 60 the half-hour day takes 30 s, so the limit covers
    // one whole cycle; at speed 1 it would cover only a small part of one.
    for (int i = 0; i < 2000; ++i) {
      world.Frame(kFrame);
      if (fx->IsDay == day) return true;
    }
    return false;
  }

  SceneObject* spooky = nullptr;
};

TEST_F(DayNightTest, TheClipStartsMidMorningAndTheManagerTintsTheTown) {
  Run(0.25f);
  EXPECT_NEAR(fx->MyTime, 9.6f, 0.01f);
  EXPECT_TRUE(fx->IsDay);
  EXPECT_TRUE(Near(fx->skyMat->GetColor("_Tint"), fx->skyTint));
  EXPECT_TRUE(Near(fx->treeMat->GetColor("_Color"), fx->treeTint));
  // Sprites take the tree tint; they have none of their own here.
  EXPECT_TRUE(Near(fx->spriteMat->GetColor("_Color"), fx->treeTint));
  // The fixture starts both ambience loops at volume 0, so the 0.05 was set after the manager
  // started.
  EXPECT_FLOAT_EQ(sound->dayAmb->volume, 0.05f);
  EXPECT_FLOAT_EQ(sound->nightAmb->volume, 0);
}

TEST_F(DayNightTest, ADayLastsHalfAnHour) {
  Run(0.1f);
  const float start = fx->MyTime;
  Run(30);  // half a minute: a sixtieth of the day
  EXPECT_NEAR(fx->MyTime - start, 24.0f / 60, 0.01f);
}

TEST_F(DayNightTest, DuskShowsTheNightSceneryAndSwapsTheAmbienceQuickly) {
  Run(0.1f);
  fx->anim->speed = 60;  // a minute of the day each second
  ASSERT_TRUE(RunUntilDay(false));
  EXPECT_GT(fx->MyTime, 19.9f);
  EXPECT_TRUE(spooky->activeSelf());  // SwitchDay came with the change
  Run(0.1f + kFrame);                 // the fade starts on the frame after
  EXPECT_FLOAT_EQ(sound->nightAmb->volume, 0.1f);
  EXPECT_FLOAT_EQ(sound->dayAmb->volume, 0);

  ASSERT_TRUE(RunUntilDay(true));
  EXPECT_FALSE(spooky->activeSelf());
  EXPECT_LT(fx->MyTime, 6.1f);
  Run(0.1f + kFrame);
  EXPECT_FLOAT_EQ(sound->dayAmb->volume, 0.05f);
  EXPECT_FLOAT_EQ(sound->nightAmb->volume, 0);
}

TEST_F(DayNightTest, TheClockDrivesTheRenderersAmbientLightSkyAndSun) {
  using engine::RenderSettings;
  // The render settings are static and outlive the manager, so the old ambient light is kept to
  // compare with once the manager is gone.
  engine::Color before = RenderSettings::ambientLight;
  auto* sun = world.CreateObject("Sun")->AddComponent<engine::Light>();
  Run(0.25f);  // 09:36
  EXPECT_TRUE(Near(RenderSettings::ambientLight, fx->ambientColor));
  EXPECT_EQ(RenderSettings::skybox, fx->skyMat);
  Vec3 light = sun->direction();
  EXPECT_LT(light.y, -0.3f);  // from well up the sky
  EXPECT_LT(light.x, 0);      // out of the east
  float morning = sun->intensity;
  // A warm daylight: bright in every channel, red the strongest and blue the weakest.
  EXPECT_GT(sun->color.b, 0.45f);
  EXPECT_LT(sun->color.b, sun->color.g);
  EXPECT_LE(sun->color.g, sun->color.r);

  fx->anim->speed = 60;
  ASSERT_TRUE(RunUntilDay(false));
  // At speed 60 the clock moves 24 h in 30 s, or 0.8 h a second, so 1.3 s adds about one hour to
  // the 20:00 change.
  Run(1.3f);  // the dusk fade is over by 21:00
  EXPECT_LT(sun->intensity, 0.15f);  // moonlight
  EXPECT_LT(sun->intensity, morning);
  EXPECT_GT(sun->color.b, sun->color.r);  // a cold moon
  EXPECT_LT(RenderSettings::ambientLight.r, 0.3f);

  // Destroys the manager at once, so its clean-up has run before the next two checks; fx must not
  // be used after this.
  world.DestroyImmediate(&fx->object());  // leaving the town
  EXPECT_FALSE(RenderSettings::skybox);
  EXPECT_EQ(RenderSettings::ambientLight, before);
}

TEST_F(DayNightTest, WindowsAndLampsLightUpAtNightAndGoOutByDay) {
  auto* glow = fx->object().AddComponent<NightGlow>();
  glow->windowMat = std::make_shared<engine::Material>();
  glow->lampMat = std::make_shared<engine::Material>();
  glow->stars = world.CreateObject("StarPs")->AddComponent<engine::ParticleSystem>();
  // Starts opaque, so the zero alpha found by day must come from NightGlow.
  glow->stars->startColor = engine::MinMaxColor(Color{1, 1, 1, 1});
  // Adds red and green only, so a glow that was purely blue would read as unlit.
  auto lit = [](const std::shared_ptr<engine::Material>& m) { return m->emission().r + m->emission().g; };
  Run(0.25f);
  EXPECT_EQ(lit(glow->windowMat), 0);
  EXPECT_EQ(lit(glow->lampMat), 0);
  EXPECT_EQ(glow->stars->startColor.max.a, 0);  // no stars by day
  fx->anim->speed = 60;
  ASSERT_TRUE(RunUntilDay(false));
  // Back to normal speed before timing the fade: at 60 the ten hours of night would pass in about
  // 12.5 s, and the clock would run on during the fade.
  fx->anim->speed = 1;
  Run(glow->fadeSeconds / 2);
  EXPECT_GT(lit(glow->lampMat), 0.3f);  // fading in
  EXPECT_LT(lit(glow->lampMat), 1.5f);
  Run(glow->fadeSeconds / 2 + 1);
  EXPECT_GT(lit(glow->windowMat), 1.0f);
  EXPECT_GT(lit(glow->lampMat), 1.5f);
  EXPECT_EQ(glow->stars->startColor.max.a, 1);
  fx->anim->speed = 60;
  ASSERT_TRUE(RunUntilDay(true));
  fx->anim->speed = 1;
  Run(glow->fadeSeconds + 1);
  EXPECT_EQ(lit(glow->windowMat), 0);
}

TEST_F(DayNightTest, SnowFallsRoundThePlayerAndIsDimAtNight) {
  auto* snow = world.CreateObject("SnowPs")->AddComponent<engine::ParticleSystem>();
  snow->startColor = engine::MinMaxColor(Color{1, 1, 1, 1});
  fx->snowPs = snow;
  // Well away from the origin, so snow that stayed where it was created would fail the position
  // checks.
  player->transform().SetPosition({80, 0, -40});
  Run(0.25f);
  Vec3 above = snow->transform().position();
  EXPECT_NEAR(above.x, 80, 0.01f);
  EXPECT_NEAR(above.z, -40, 0.01f);
  EXPECT_GT(above.y, 5);
  EXPECT_GT(snow->startColor.max.r, 0.9f);  // by day
  fx->anim->speed = 60;
  ASSERT_TRUE(RunUntilDay(false));
  Run(1.5f);
  EXPECT_LT(snow->startColor.max.r, 0.5f);
}

TEST_F(DayNightTest, NightNoisesAreSometimesThunderWithALightningFlash) {
  Run(0.1f);
  // Clears the calls already booked, so that they do not add clips to the one expected per pass of
  // the loop.
  fx->CancelInvoke();
  fx->anim->speed = 60;
  ASSERT_TRUE(RunUntilDay(false));
  fx->anim->speed = 1;  // the night lasts well beyond the test
  // Throws away whatever played on the way to night, so the first pass counts only its own clip.
  Played();
  int thunder = 0, spookies = 0;
  for (int i = 0; i < 200; ++i) {
    fx->SpookySounds();
    world.Frame(kFrame);
    auto played = Played();
    ASSERT_EQ(played.size(), 1u);
    if (played[0] == "thunder") {
      ++thunder;
      // The flash may still be blending in on layer 1 one frame after the call, so a running
      // transition counts as well as the state itself.
      EXPECT_TRUE(fx->anim->IsInTransition(1) || fx->anim->GetCurrentStateInfo(1).IsName("Flash"));
    } else {
      // Searching backwards from position 0 makes this a prefix test, which accepts spooky,
      // spooky2 and spooky3.
      EXPECT_EQ(played[0].rfind("spooky", 0), 0u) << played[0];
      ++spookies;
    }
  }
  // At 30 % about 60 are expected, with a standard deviation near 6.5, so both limits lie almost
  // four deviations away.
  EXPECT_GT(thunder, 35);  // about 30 % of 200
  EXPECT_LT(thunder, 85);
  EXPECT_TRUE(fx->IsInvoking("SpookySounds"));  // each call books the next
}

TEST_F(DayNightTest, ByDayTheNoisesAreNeverThunder) {
  Run(0.1f);
  Played();
  // Fifty calls are enough to tell: at the night's 30 % chance, a run without thunder would come
  // up about twice in a hundred million.
  for (int i = 0; i < 50; ++i) fx->SpookySounds();
  world.Frame(kFrame);
  auto played = Played();
  EXPECT_EQ(played.size(), 50u);
  EXPECT_EQ(std::count(played.begin(), played.end(), "thunder"), 0);
}

}  // namespace
}  // namespace game::test
