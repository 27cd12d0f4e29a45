/*
 * Sends taps, drags and mouse moves through the UI event system and checks which elements receive
 * which events, in what order. Probes on the elements write "name.Event" into one shared journal
 * and keep the full events for closer checks. The journal grows across gestures, so tests clear it
 * or search it for one entry. The cases cover stacking, parents, canvas groups, masks, drags,
 * several pointers, elements destroyed during a press and canvases placed in the world.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/UiCamera.h"

namespace engine::test {
namespace {

using Strings = std::vector<std::string>;
using T = PointerEventType;

// Two overlapping images: back spans 100..300, front 150..350 and lies on top.
class PointerRouting : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    canvas = MakeCanvas();
    // Positions are centres measured from the parent's lower-left corner, so 200 ± 100 gives 100
    // to 300. The front image is made later and so lies on top. Of the points used below, (260,
    // 260) hits both images, (120, 120) the back one alone and (320, 320) the front one alone.
    back = MakeImage("back", canvas->object(), {200, 200}, {200, 200});
    front = MakeImage("front", canvas->object(), {250, 250}, {200, 200});
    backProbe = Probe(*back, "back");
    frontProbe = Probe(*front, "front");
  }
  Canvas* canvas = nullptr;
  SceneObject* back = nullptr;
  SceneObject* front = nullptr;
  PointerProbe* backProbe = nullptr;
  PointerProbe* frontProbe = nullptr;
};

TEST_F(PointerRouting, TheTopmostElementUnderAFingerTakesItsEvents) {
  Tap({260, 260});
  EXPECT_EQ(journal, (Strings{"front.Enter", "front.Down", "front.Up", "front.Click", "front.Exit"}));
  // Index 0 is the Enter, so index 1 is the Down; the journal checks below count the same way.
  const PointerEvent& down = frontProbe->events.at(1);
  EXPECT_EQ(down.pointerId, 0);
  EXPECT_EQ(down.position, Vec2(260, 260));
  EXPECT_EQ(down.hovered, front);

  journal.clear();
  Tap({120, 120});  // only the back image is there
  EXPECT_EQ(journal, (Strings{"back.Enter", "back.Down", "back.Up", "back.Click", "back.Exit"}));

  journal.clear();
  // The image stays where it is but no longer catches pointers, so the same point now reaches the
  // one behind it.
  front->GetComponent<Image>()->raycastTarget = false;
  Tap({260, 260});
  EXPECT_EQ(journal.at(1), "back.Down");
}

TEST_F(PointerRouting, EachKindOfEventGoesToTheNearestParentThatTakesIt) {
  // Front's lower-left corner is at 150, so the label's centre is at 150 + 100 = 250, right under
  // the tap. It takes just Enter and Exit, and the press and click climb to its parent.
  SceneObject* label = MakeImage("label", *front, {100, 100}, {50, 50});
  PointerProbe* labelProbe = Probe(*label, "label");
  labelProbe->takes = {T::Enter, T::Exit};
  frontProbe->takes = {T::Down, T::Up, T::Click};
  Tap({250, 250});
  EXPECT_EQ(journal, (Strings{"label.Enter", "front.Down", "front.Up", "front.Click", "label.Exit"}));
}

struct GroupCase {
  const char* name;
  bool blocksRaycasts;
  bool interactable;
  Strings expected;
};

// Each case taps the same point, where both images lie, so the journal shows whether the group
// stopped the pointer, let it through or locked the element.
class GroupRouting : public PointerRouting, public ::testing::WithParamInterface<GroupCase> {};

TEST_P(GroupRouting, CanvasGroupsLetPointersThroughOrLockTheirElements) {
  const GroupCase& c = GetParam();
  // The group sits on a parent of the front image, as on a HUD panel.
  SceneObject* panel = MakeElement("panel", canvas->object(), {400, 300}, {800, 600});
  // Passing true keeps the image where it is on the screen, so (260, 260) still hits it under the
  // new parent. The panel has no image of its own and therefore catches nothing, although it spans
  // the whole screen.
  front->transform().SetParent(&panel->transform(), true);
  auto* group = panel->AddComponent<CanvasGroup>();
  group->blocksRaycasts = c.blocksRaycasts;
  group->interactable = c.interactable;
  Tap({260, 260});
  EXPECT_EQ(journal, c.expected);
}

// Each case's name becomes part of its test's name, so the names must differ and hold only letters
// and digits.
INSTANTIATE_TEST_SUITE_P(
    Ui, GroupRouting,
    ::testing::Values(GroupCase{"Open", true, true,
                                {"front.Enter", "front.Down", "front.Up", "front.Click", "front.Exit"}},
                      GroupCase{"PassesThrough", false, true,
                                {"back.Enter", "back.Down", "back.Up", "back.Click", "back.Exit"}},
                      // Locked but still in the way: nothing below is touched either. Exits
                      // always arrive, so that an element locked while hovered lets go.
                      GroupCase{"Locked", true, false, {"front.Exit"}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(PointerRouting, AGroupThatIgnoresItsParentsStaysUsable) {
  auto* outer = canvas->object().AddComponent<CanvasGroup>();
  outer->interactable = false;
  auto* inner = front->AddComponent<CanvasGroup>();
  // The search for locking groups stops at this one, so the outer group does not reach the front
  // image. The back image has no group of its own and stays locked.
  inner->ignoreParentGroups = true;
  Tap({260, 260});
  EXPECT_EQ(journal.at(1), "front.Down");
  Tap({120, 120});
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "back.Down"), 0);
}

TEST_F(PointerRouting, AHigherSortingOrderCanvasLiesOnTop) {
  Canvas* popup = MakeCanvas("Popup");
  popup->sortingOrder = 1;
  SceneObject* cover = MakeImage("cover", popup->object(), {400, 300}, {800, 600});
  Probe(*cover, "cover");
  // Order 2 beats the popup's 1, and order 0 below loses to it. The order is changed between taps,
  // so it must be read afresh for each one.
  canvas->sortingOrder = 2;
  Tap({260, 260});
  EXPECT_EQ(journal.at(1), "front.Down");
  journal.clear();
  canvas->sortingOrder = 0;
  Tap({260, 260});
  EXPECT_EQ(journal.at(1), "cover.Down");
}

TEST_F(PointerRouting, TheMouseEntersAndExitsElementsAndTheirParents) {
  // The row covers x 350 to 650 and y 450 to 550. Its images meet at x = 450, so (400, 500) is on
  // a and (500, 500) on b.
  SceneObject* row = MakeElement("row", canvas->object(), {500, 500}, {300, 100});
  SceneObject* a = MakeImage("a", *row, {50, 50}, {100, 100});
  SceneObject* b = MakeImage("b", *row, {150, 50}, {100, 100});
  Probe(*row, "row");
  Probe(*a, "a");
  Probe(*b, "b");
  SceneObject* corner = MakeImage("corner", canvas->object(), {0, 0}, {50, 50});
  Probe(*corner, "corner");
  Frame();
  Frame();
  EXPECT_TRUE(journal.empty());  // an unmoved mouse hovers nothing, not even the corner

  Mouse({400, 500});
  EXPECT_EQ(journal, (Strings{"a.Enter", "row.Enter"}));
  journal.clear();
  Mouse({500, 500});
  // The row is a parent of both images, so crossing from one to the other neither leaves nor
  // enters it.
  EXPECT_EQ(journal, (Strings{"a.Exit", "b.Enter"}));
  journal.clear();
  Mouse({700, 100});
  EXPECT_EQ(journal, (Strings{"b.Exit", "row.Exit"}));
}

TEST_F(PointerRouting, TheElementPressedGetsUpWhereverTheFingerIsLiftedButNoClick) {
  // Leaving out Enter and Exit keeps the journal to the press alone.
  frontProbe->takes = backProbe->takes = {T::Down, T::Up, T::Click};
  Down(0, {320, 320});  // front only
  MoveTo(0, {120, 120});
  Up(0, {120, 120});
  // Up belongs to the element that took Down, while a click needs the release over that element
  // too. The back image under the lifted finger gets neither.
  EXPECT_EQ(journal, (Strings{"front.Down", "front.Up"}));
}

TEST_F(PointerRouting, DraggingPastTheThresholdMovesTheDragToTheDraggableParent) {
  // The panel spans x 450 to 750, and the key's centre is at 450 + 150 = 600, where the finger
  // goes down.
  SceneObject* panel = MakeImage("panel", canvas->object(), {600, 300}, {300, 300});
  SceneObject* key = MakeImage("key", *panel, {150, 150}, {60, 60});
  PointerProbe* panelProbe = Probe(*panel, "panel");
  Probe(*key, "key")->takes = {T::Down, T::Up, T::Click};
  panelProbe->takes = {T::BeginDrag, T::Drag, T::EndDrag};
  Down(0, {600, 300});
  MoveTo(0, {605, 300});  // within 10 pixels: still a press
  EXPECT_EQ(journal, (Strings{"key.Down"}));
  MoveTo(0, {630, 300});
  MoveTo(0, {640, 310});
  Up(0, {640, 310});
  // At 30 pixels from the press the drag begins. The panel hears of it first, then the key is
  // released without a click, and the same move already counts as the first Drag.
  EXPECT_EQ(journal, (Strings{"key.Down", "panel.BeginDrag", "key.Up", "panel.Drag", "panel.Drag", "panel.EndDrag"}));
  // The panel's events are BeginDrag, Drag, Drag, EndDrag, so index 2 is the move from (630, 300)
  // to (640, 310). The delta covers that one move, while the press position stays at the start.
  const PointerEvent& drag = panelProbe->events.at(2);
  EXPECT_EQ(drag.pressPosition, Vec2(600, 300));
  EXPECT_EQ(drag.delta, Vec2(10, 10));
  EXPECT_TRUE(drag.dragging);
}

TEST_F(PointerRouting, FingersAreTrackedApartByTheirIds) {
  Down(3, {120, 120});
  Down(5, {320, 320});
  EXPECT_TRUE(events.IsPointerOverUi(3));
  // No finger 4 was put down, and an unknown id simply counts as not over the UI.
  EXPECT_FALSE(events.IsPointerOverUi(4));
  Up(3, {120, 120});
  Up(5, {320, 320});
  EXPECT_EQ(backProbe->events.at(1).pointerId, 3);
  EXPECT_EQ(frontProbe->events.at(1).pointerId, 5);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "back.Click"), 1);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "front.Click"), 1);
  // The id is forgotten once its finger is lifted, even though the front image is still at that
  // place.
  EXPECT_FALSE(events.IsPointerOverUi(5));
}

TEST_F(PointerRouting, AMaskClipsPointersToItsRectangle) {
  SceneObject* window = MakeElement("window", canvas->object(), {600, 300}, {200, 200});
  window->AddComponent<RectMask2D>();
  // The window covers x 500 to 700 and this image 600 to 800. The tap at 750 is inside the image
  // but outside the mask; the one at 650 is inside both.
  SceneObject* wide = MakeImage("wide", *window, {200, 100}, {200, 50});  // half sticks out
  Probe(*wide, "wide");
  Tap({750, 300});
  EXPECT_TRUE(journal.empty());
  Tap({650, 300});
  EXPECT_EQ(journal.at(1), "wide.Down");
}

TEST_F(PointerRouting, TheRightMouseButtonIsItsOwnPointerAndButtonsIgnoreIt) {
  auto* button = front->AddComponent<Button>();
  int clicks = 0;
  button->onClick.AddListener([&] { ++clicks; });
  Mouse({260, 260});
  Input::SetMouseButton(1, true);
  // Press and release each get a frame of their own, because a change made and undone between two
  // frames would not be seen.
  Frame();
  Input::SetMouseButton(1, false);
  Frame();
  EXPECT_EQ(clicks, 0);
  // The probe on the same element does get the right button's click, so it is the button that
  // turns it down.
  const PointerEvent& click = frontProbe->events.back();
  EXPECT_EQ(click.pointerId, -2);
  EXPECT_FALSE(click.IsPrimary());
  Input::SetMouseButton(0, true);
  Frame();
  Input::SetMouseButton(0, false);
  Frame();
  EXPECT_EQ(clicks, 1);
}

// Removes its own object while the Down event is still being delivered.
class DestroyOnDown : public Behaviour, public PointerHandler {
  ENGINE_CLASS(DestroyOnDown, Behaviour)
 public:
  void OnPointerDown(const PointerEvent&) override { world().DestroyImmediate(&object()); }
};
ENGINE_REGISTER(DestroyOnDown) {}

TEST_F(PointerRouting, AHandlerMayDestroyItsElementMidPress) {
  front->AddComponent<DestroyOnDown>();
  Tap({260, 260});
  // The tap goes on to lift the finger although the pressed element and its probe are gone, so no
  // Up may reach them. The second tap finds the back image at the same point.
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "front.Up"), 0);
  Tap({260, 260});
  EXPECT_EQ(journal.back(), "back.Exit");
}

TEST_F(UiTest, AWorldSpaceCanvasTakesPointersOnlyThroughItsCamera) {
  Canvas* sign = world.CreateObject("Sign")->AddComponent<Canvas>();
  sign->renderMode = CanvasRenderMode::WorldSpace;
  sign->rectTransform().SetSizeDelta({200, 100});
  sign->transform().SetPosition({0, 0, 5});
  // At a scale of 0.01 the 200 by 100 canvas measures 2 by 1 in the world, and the panel covers
  // all of it.
  sign->transform().SetLocalScale(Vec3(0.01f));
  SceneObject* panel = MakeImage("panel", sign->object(), {100, 50}, {200, 100});
  Probe(*panel, "panel");
  Tap({400, 300});
  // Without a camera there is no way to carry a screen point onto the canvas, so the tap finds
  // nothing. The same tap hits once a camera is set.
  EXPECT_TRUE(journal.empty());
  FlatCamera camera;
  sign->SetWorldCamera(&camera);
  Tap({400, 300});
  EXPECT_EQ(journal.at(1), "panel.Down");
}

}  // namespace
}  // namespace engine::test
