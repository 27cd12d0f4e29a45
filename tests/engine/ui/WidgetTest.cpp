/*
 * Drives sliders, toggles, buttons and text fields with simulated fingers, keys and typed text,
 * and checks both their state and what they report. The fixtures build a widget on a screen-sized
 * canvas and attach listeners that append every report to a vector, which the tests compare with
 * the sequence they expect. Touches, keys and text are queued and take effect when a frame runs,
 * whereas the setters are checked with no frame in between. Canvas units are pixels, so press
 * positions follow from an element's centre and size.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace engine::test {
namespace {

// A slider across 300..500 at y 300 with a handle area, handle and fill.
class SliderTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    Canvas* canvas = MakeCanvas();
    SceneObject* o = MakeImage("slider", canvas->object(), {400, 300}, {200, 20});
    slider = o->AddComponent<Slider>();
    // The area's anchors run from (0, 0) to (1, 1) with no size delta, so it stretches over the
    // whole slider, and an anchor of 0.75 on the handle inside it means three quarters of the
    // slider's 200 pixels.
    SceneObject* area = MakeElement("area", *o, {0, 0}, {0, 0});
    RectTransform& a = RectTransform::Ensure(*area);
    a.SetAnchorMax({1, 1});
    a.SetAnchoredPosition({0, 0});
    slider->handleRect = &RectTransform::Ensure(*MakeImage("handle", *area, {0, 10}, {10, 20}));
    slider->fillRect = &RectTransform::Ensure(*MakeElement("fill", *o, {0, 0}, {0, 0}));
    slider->onValueChanged.AddListener([this](float v) { changes.push_back(v); });
  }
  Slider* slider = nullptr;
  std::vector<float> changes;
};

// One row of the value table: the range and rounding to set up, the value asked for and the value
// that must come out.
struct SliderCase {
  const char* name;
  float min, max;
  bool wholeNumbers;
  float set;
  float expected;
};

class SliderValues : public SliderTest, public ::testing::WithParamInterface<SliderCase> {};

TEST_P(SliderValues, SetValueClampsRoundsAndReportsOnlyChanges) {
  const SliderCase& c = GetParam();
  slider->minValue = c.min;
  slider->maxValue = c.max;
  slider->wholeNumbers = c.wholeNumbers;
  // Starts at the minimum without a report, so the listener's record is still empty when SetValue
  // runs.
  slider->SetValueWithoutNotify(c.min);
  slider->SetValue(c.set);
  EXPECT_FLOAT_EQ(slider->value(), c.expected);
  std::vector<float> expected;
  // The slider stands at its minimum, so a result equal to it is no change: -5 in the range 2..8
  // clamps to 2 and nothing is reported.
  if (c.expected != c.min) expected.push_back(c.expected);
  EXPECT_EQ(changes, expected);
  slider->SetValue(c.set);  // the same again: no report
  EXPECT_EQ(changes.size(), expected.size());
}

INSTANTIATE_TEST_SUITE_P(Ui, SliderValues,
                         ::testing::Values(SliderCase{"InRange", 0, 1, false, 0.25f, 0.25f},
                                           SliderCase{"AboveMax", 0, 1, false, 3, 1},
                                           SliderCase{"BelowMin", 2, 8, false, -5, 2},
                                           SliderCase{"WholeRoundsUp", 0, 10, true, 3.6f, 4},
                                           SliderCase{"WholeRoundsToMinIsNoChange", 0, 10, true, 0.4f, 0},
                                           SliderCase{"HoverHeights", 1, 5, true, 7, 5}),
                         [](const auto& param) { return std::string(param.param.name); });

// SetMaxValue pulls the stored 8 down to 5 and reports it, while a write to the maxValue field
// runs no listener and shows up when the value is next read.
TEST_F(SliderTest, NarrowingTheRangeReClampsAndReports) {
  slider->maxValue = 10;
  slider->wholeNumbers = true;
  slider->SetValue(8);
  slider->SetMaxValue(5);
  EXPECT_EQ(changes, (std::vector<float>{8, 5}));
  slider->maxValue = 3;  // a direct write: the value reads clamped, nobody is told
  EXPECT_FLOAT_EQ(slider->value(), 3);
  EXPECT_EQ(changes.size(), 2u);
}

// The 7 arrives while the maximum is still the default, then the maximum becomes 10. Clamping the
// stored value on arrival would lose the 7, so the limit has to be applied on reading.
TEST_F(SliderTest, ContentSetsTheValueQuietlyInAnyOrder) {
  const TypeInfo& type = Slider::StaticType();
  std::string error;
  ASSERT_TRUE(type.FindField("value")->set(*slider, Value(7.0f), error)) << error;
  ASSERT_TRUE(type.FindField("maxValue")->set(*slider, Value(10.0f), error)) << error;
  EXPECT_FLOAT_EQ(slider->value(), 7);
  EXPECT_TRUE(changes.empty());
}

TEST_F(SliderTest, PressingAndDraggingSetTheValueAlongTheSlider) {
  // The slider starts at x 300 and is 200 wide, so a press at 350 gives 50 / 200 = 0.25, and 450
  // gives 0.75.
  Down(0, {350, 300});
  EXPECT_FLOAT_EQ(slider->value(), 0.25f);
  MoveTo(0, {450, 305});
  MoveTo(0, {600, 305});  // past the end: held at the maximum
  Up(0, {600, 305});
  EXPECT_EQ(changes, (std::vector<float>{0.25f, 0.75f, 1.0f}));
  // Handle and fill must follow at once, as no frame runs before the checks. The handle's centre
  // lands at 300 + 0.75 * 200 = 450.
  slider->SetValue(0.75f);
  EXPECT_FLOAT_EQ(slider->handleRect->anchorMin().x, 0.75f);
  EXPECT_FLOAT_EQ(slider->fillRect->anchorMax().x, 0.75f);
  EXPECT_NEAR(slider->handleRect->transform().position().x, 450, 1e-3f);

  // Measured from the right end, 350 is 150 / 200 = 0.75. The fill now grows from the right, so
  // its left anchor sits at 1 - 0.75 = 0.25.
  slider->direction = SliderDirection::RightToLeft;
  Tap({350, 300});
  EXPECT_FLOAT_EQ(slider->value(), 0.75f);
  EXPECT_FLOAT_EQ(slider->fillRect->anchorMin().x, 0.25f);
}

// The same press sets 0.25 on an unlocked slider, so an empty record shows that the lock held.
TEST_F(SliderTest, ALockedSliderIgnoresFingers) {
  slider->interactable = false;
  Tap({350, 300});
  EXPECT_TRUE(changes.empty());
}

class ToggleTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    Canvas* canvas = MakeCanvas();
    SceneObject* o = MakeImage("toggle", canvas->object(), {100, 100}, {40, 40});
    // The check mark covers 90..110 on both axes, over the middle of the toggle's 80..120, so a
    // tap at the centre falls on the child image as well.
    check = MakeImage("check", *o, {20, 20}, {20, 20})->GetComponent<Image>();
    toggle = o->AddComponent<Toggle>();
    toggle->graphic = check;
    toggle->onValueChanged.AddListener([this](bool on) { changes.push_back(on); });
  }
  Toggle* toggle = nullptr;
  Image* check = nullptr;
  std::vector<bool> changes;
};

TEST_F(ToggleTest, AClickFlipsItAndTheCheckMarkFollows) {
  // A new toggle is on, so the first tap switches it off and hides the graphic.
  Tap({100, 100});
  EXPECT_FALSE(toggle->isOn());
  EXPECT_FALSE(check->enabled());
  Tap({110, 110});  // on the check mark, which is off now: the toggle still takes it
  EXPECT_TRUE(toggle->isOn());
  EXPECT_TRUE(check->enabled());
  EXPECT_EQ(changes, (std::vector<bool>{false, true}));
}

TEST_F(ToggleTest, SettingTheStateReportsOnlyChanges) {
  // Setting the state it already has reports nothing, and the quiet setter hides the check mark
  // without a report. That leaves a single entry, from the first SetIsOn(true) after it.
  toggle->SetIsOn(true);
  toggle->SetIsOnWithoutNotify(false);
  EXPECT_FALSE(check->enabled());
  toggle->SetIsOn(true);
  toggle->SetIsOn(true);
  EXPECT_EQ(changes, (std::vector<bool>{true}));
  toggle->interactable = false;
  Tap({100, 100});
  EXPECT_TRUE(toggle->isOn());
}

TEST_F(UiTest, AButtonClicksOnlyWhileItAndItsGroupsAllowIt) {
  Canvas* canvas = MakeCanvas();
  SceneObject* o = MakeImage("play", canvas->object(), {100, 100}, {80, 40});
  auto* button = o->AddComponent<Button>();
  int clicks = 0;
  button->onClick.AddListener([&] { ++clicks; });
  // Down and Up run separately here, because the pressed state exists just between them and Tap
  // would skip past it.
  Down(0, {100, 100});
  EXPECT_TRUE(button->isPressed());
  Up(0, {100, 100});
  EXPECT_FALSE(button->isPressed());
  EXPECT_EQ(clicks, 1);
  button->interactable = false;
  Tap({100, 100});
  // Press() obeys the lock as a finger does, so code cannot click a locked button through it.
  button->Press();
  EXPECT_EQ(clicks, 1);
  button->interactable = true;
  // The group sits on the canvas, the button's parent, and blocks the button although its own
  // interactable flag is true again.
  canvas->object().AddComponent<CanvasGroup>()->interactable = false;
  Tap({100, 100});
  EXPECT_EQ(clicks, 1);
}

// A cheat entry: the field at (400, 300) with a label and a placeholder.
class InputFieldTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    Canvas* canvas = MakeCanvas();
    SceneObject* o = MakeImage("cheat", canvas->object(), {400, 300}, {200, 40});
    field = o->AddComponent<InputField>();
    SceneObject* labelObject = MakeElement("label", *o, {100, 20}, {200, 40});
    label = labelObject->AddComponent<Text>();
    label->raycastTarget = false;
    hint = MakeElement("hint", *o, {100, 20}, {200, 40})->AddComponent<Text>();
    field->textComponent = label;
    field->placeholder = hint;
    field->characterLimit = 4;
    field->onValueChanged.AddListener([this](const std::string& s) { changes.push_back(s); });
    field->onEndEdit.AddListener([this](const std::string& s) { ends.push_back(s); });
  }
  // Queues the text and runs one frame, in which a focused field takes all of it.
  void Type(const char* text) {
    TextInput::Push(text);
    Frame();
  }
  // Holds the key for one frame and releases it in the next, so that a later call with the same
  // key counts as a new press.
  void Key(engine::Key key) {
    Input::SetKey(key, true);
    Frame();
    Input::SetKey(key, false);
    Frame();
  }
  InputField* field = nullptr;
  Text* label = nullptr;
  Text* hint = nullptr;
  std::vector<std::string> changes, ends;
};

TEST_F(InputFieldTest, AClickStartsEditingAndTypingFillsItUpToItsLimit) {
  Type("lost");  // nobody is editing: dropped
  EXPECT_EQ(field->text(), "");
  Tap({400, 300});
  EXPECT_TRUE(field->isFocused());
  EXPECT_TRUE(TextInput::wanted());
  // The limit of 4 counts characters, not bytes: the accepted text is 2 + 2 * 3 = 8 bytes long.
  // The last three letters are dropped without a report.
  Type("ab\xe4\xbd\xa0\xe5\xa5\xbdxyz");  // "ab" and two Chinese characters, then too many
  EXPECT_EQ(field->text(), "ab\xe4\xbd\xa0\xe5\xa5\xbd");
  EXPECT_EQ(label->text, field->text());
  EXPECT_FALSE(hint->enabled());
  Key(Key::Backspace);  // takes the whole last character
  EXPECT_EQ(field->text(), "ab\xe4\xbd\xa0");
  Key(Key::Return);
  EXPECT_FALSE(field->isFocused());
  EXPECT_FALSE(TextInput::wanted());
  EXPECT_EQ(ends, (std::vector<std::string>{"ab\xe4\xbd\xa0"}));
  EXPECT_EQ(changes.size(), 5u);  // a, b, two characters, backspace
}

TEST_F(InputFieldTest, EscapePutsTheTextBackAndAPressElsewhereEndsEditing) {
  field->SetTextWithoutNotify("cash");
  Tap({400, 300});
  // Two backspaces shorten the text to "ca", then the escape character restores what the field
  // held when editing began. The end of editing is still reported, with the restored text.
  Type("\b\b\x1b");
  EXPECT_EQ(field->text(), "cash");
  EXPECT_EQ(ends, (std::vector<std::string>{"cash"}));

  Tap({400, 300});
  // Removes the final "h" and types it again, so the text is "cash" once more. The tap at (100,
  // 100) is outside the field, which spans 300..500 by 280..320.
  Type("\bh");
  Tap({100, 100});
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(ends.back(), "cash");
  Type("\b");
  EXPECT_EQ(field->text(), "cash");
}

// The window delivers Return as text and as a key in one frame; a field that
// takes the next entry at once must still see a single end of editing.
TEST_F(InputFieldTest, ReturnAsTextAndAsKeyEndsOneEdit) {
  // Mimics a field that clears itself and starts a new edit from inside its own end-of-edit
  // report.
  field->onEndEdit.AddListener([this](const std::string&) {
    field->SetTextWithoutNotify("");
    field->ActivateInputField();
  });
  Tap({400, 300});
  Type("moon");
  // The newline stays queued until the first frame of Key, so both forms of Return arrive
  // together. If the second form ended the reopened edit, another entry would follow "moon".
  TextInput::Push("\n");
  Key(Key::Return);
  EXPECT_EQ(ends, (std::vector<std::string>{"moon"}));
  EXPECT_TRUE(field->isFocused());
}

}  // namespace
}  // namespace engine::test
