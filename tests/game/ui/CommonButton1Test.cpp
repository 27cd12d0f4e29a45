/*
 * Presses, drags and hovers a CommonButton1 and checks its pressed state, its alpha and how often
 * each event fires. The fixture builds a canvas with one button and attaches listeners that only
 * count. Some tests set touches or the mouse in Input and let the event system carry them to the
 * button, while others call the pointer handlers directly to create states that real input would
 * not give. In both cases time passes through Frame, which begins the input frame before the
 * world's frame.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UiEventSystem.h"
#include "game/ui/CommonButton1.h"

namespace game::test {
namespace {

using engine::Input;
using engine::Vec2;

// A 100 x 100 button in the middle of an 800 x 600 screen, counting its events.
class CommonButton1Test : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60;
  const Vec2 kCenter{400, 300};

  void SetUp() override {
    engine::Log::SetStderr(false);
    Input::SetBindings(nullptr);
    Input::Reset();
    engine::Screen::SetSize(800, 600);
    engine::SceneObject* canvas = world.CreateObject("Canvas");
    canvas->AddComponent<engine::Canvas>()->FitToScreen();
    engine::SceneObject* o = world.CreateObject("Button");
    o->transform().SetParent(&canvas->transform(), false);
    engine::RectTransform& rt = engine::RectTransform::Ensure(*o);
    // With both anchors on the same corner, the anchored position is a plain pixel offset from it,
    // so kCenter can serve both as the button's place and as the touch point.
    rt.SetAnchorMin(Vec2(0));
    rt.SetAnchorMax(Vec2(0));
    rt.SetSizeDelta(Vec2(100));
    rt.SetAnchoredPosition(kCenter);
    o->AddComponent<engine::Image>();
    button = o->AddComponent<CommonButton1>();
    button->m_OnHover.AddListener([this] { ++hovers; });
    button->m_OnClick.AddListener([this] { ++clicks; });
    button->m_OnlongPress.AddListener([this] { ++helds; });
    button->m_OnTouchUp.AddListener([this] { ++ups; });
  }
  void TearDown() override { Input::Reset(); }

  void Frame() {
    Input::BeginFrame(kFrame);
    world.Frame(kFrame);
  }
  void Run(float seconds) {
    // Rounding matters because 0.1 s divided by a float frame time may come out just under 6, and
    // a plain cast would then lose a frame.
    for (int i = 0, n = static_cast<int>(std::lround(seconds / kFrame)); i < n; ++i) Frame();
  }
  float alpha() const { return button->m_CanvasGroup->alpha; }
  static engine::PointerEvent Pointer(int id, int mouseButton = 0) {
    engine::PointerEvent e;
    e.pointerId = id;
    e.button = mouseButton;
    return e;
  }

  engine::World world;
  // Declared after `world` because it is constructed from it, and members are built in order of
  // declaration.
  engine::UiEventSystem events{world};
  CommonButton1* button = nullptr;
  int hovers = 0, clicks = 0, helds = 0, ups = 0;
};

TEST_F(CommonButton1Test, AFingerHeldThreeFramesPressesOnceAndHoldsThreeTimes) {
  ASSERT_TRUE(button->m_CanvasGroup);
  Input::TouchDown(0, kCenter.x, kCenter.y);
  Frame();
  EXPECT_TRUE(button->isDown);
  EXPECT_FLOAT_EQ(alpha(), CommonButton1::OnClickAlpha);
  Frame();
  Frame();
  Input::TouchUp(0, kCenter.x, kCenter.y);
  Frame();
  EXPECT_EQ(clicks, 1);
  // Each of the three frames with the finger down counts one hold, the pressing frame included.
  // The frame that sees the lift adds none.
  EXPECT_EQ(helds, 3);
  EXPECT_EQ(ups, 1);
  EXPECT_FALSE(button->isDown);
}

TEST_F(CommonButton1Test, SlidingMoreThanAHundredPixelsAwayReleases) {
  struct Case {
    float away;
    bool stillDown;
  };
  // The limit itself still holds: 100 px keeps the press and 101 px ends it.
  for (Case c : {Case{100, true}, Case{101, false}}) {
    ups = 0;
    Input::TouchDown(0, kCenter.x, kCenter.y);
    Frame();
    Input::TouchMove(0, kCenter.x + c.away, kCenter.y);
    Frame();
    EXPECT_EQ(button->isDown, c.stillDown) << c.away << " px";
    EXPECT_EQ(ups, c.stillDown ? 0 : 1) << c.away << " px";
    Input::TouchUp(0, kCenter.x + c.away, kCenter.y);
    Frame();
    EXPECT_FALSE(button->isDown);
  }
}

TEST_F(CommonButton1Test, ALiftTheUiMissedReleasesOnTheNextFrame) {
  button->OnPointerDown(Pointer(0));  // no finger is on the screen
  EXPECT_TRUE(button->isDown);
  Frame();
  EXPECT_FALSE(button->isDown);
  EXPECT_EQ(ups, 1);
  EXPECT_FLOAT_EQ(alpha(), CommonButton1::OnHoverAlpha);

  button->OnPointerUp(Pointer(0));  // a release with no press remembered
  EXPECT_EQ(ups, 2);
  button->OnPointerDown(Pointer(-2, 1));  // the right mouse button
  // The count is still 1 from the first press, so the right button added no click.
  EXPECT_EQ(clicks, 1);
}

TEST_F(CommonButton1Test, TheHeldMouseButtonKeepsItPressed) {
  Input::SetMousePosition(kCenter);
  Input::SetMouseButton(0, true);
  Run(0.1f);
  EXPECT_TRUE(button->isDown);
  EXPECT_EQ(helds, 6);
  Input::SetMouseButton(0, false);
  Frame();
  EXPECT_FALSE(button->isDown);
}

TEST_F(CommonButton1Test, HoverFadesAndLeavingEndsOpaqueWhateverFadeRuns) {
  button->OnPointerEnter(Pointer(-1));
  EXPECT_EQ(hovers, 1);
  Run(0.15f);
  // Nine frames in, the fade is still under way. It has to be finished by 0.35 s.
  EXPECT_NEAR(alpha(), 0.85f, 0.02f);
  Run(0.2f);
  EXPECT_FLOAT_EQ(alpha(), CommonButton1::OnHoverAlpha);

  button->OnPointerEnter(Pointer(-1));
  // One frame leaves the new hover fade unfinished, so the fade back to opaque starts while it is
  // still running and must win.
  Frame();
  button->OnPointerExit(Pointer(-1));
  Run(0.35f);
  EXPECT_FLOAT_EQ(alpha(), 1);

  button->m_CanvasGroup->alpha = 0.6f;
  // No frame runs after this, so disabling has to restore the alpha at once and not through a
  // fade.
  button->SetEnabled(false);
  EXPECT_FLOAT_EQ(alpha(), 1);
}

}  // namespace
}  // namespace game::test
