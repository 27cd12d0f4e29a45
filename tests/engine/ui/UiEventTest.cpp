/*
 * Checks how UI events call methods bound by content and listeners added in code. Bindings arrive
 * either as JSON, parsed through FieldCodec with WorldContext finding the targets, or straight
 * through AddBinding, which lets broken ones in. Raising the event by a tap, Press or SetValue
 * runs the bindings first and then the listeners. MenuProbe's list of calls shows what ran, in
 * what order and with which argument.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

namespace engine::test {
namespace {

// Resolves paths the way scene files do: the object, else the first of its
// components that fits.
class WorldContext : public LoadContext {
 public:
  // Keeps a reference, so the world has to outlive the context.
  explicit WorldContext(World& w) : world(w) {}
  Object* ResolveReference(std::string_view path, const std::function<bool(Object*)>& accepts,
                           std::string& error) override {
    SceneObject* o = world.Find(path);
    // The comma operator stores the message and then yields nullptr as the result.
    if (!o) return error = "no object at " + std::string(path), nullptr;
    // The object is tried before its components, so a caller that accepts scene objects gets the
    // object itself and one that wants a component falls through to the search.
    if (accepts(o)) return o;
    for (const auto& c : o->components())
      if (accepts(c.get())) return c.get();
    return error = "nothing fitting at " + std::string(path), nullptr;
  }
  std::shared_ptr<void> ResolveAsset(std::type_index, std::string_view, std::string& error) override {
    error = "no assets";
    return nullptr;
  }
  World& world;
};

class UiEventTest : public UiTest {
 protected:
  // Menu covers the whole screen but has no image to catch pointers, so taps still reach the two
  // controls.
  void SetUp() override {
    UiTest::SetUp();
    SceneObject* canvas = &MakeCanvas()->object();
    menu = MakeElement("Menu", *canvas, {400, 300}, {800, 600})->AddComponent<MenuProbe>();
    button = MakeImage("Play", *canvas, {100, 100}, {80, 40})->AddComponent<Button>();
    slider = MakeImage("Volume", *canvas, {400, 100}, {200, 20})->AddComponent<Slider>();
  }
  // Event is deduced from the argument, so the same helper serves onClick, which carries no value,
  // and the events that carry one. On failure the reason is left in error.
  template <class Event>
  bool Load(Event& event, const std::string& json, std::string& error) {
    WorldContext context(world);
    return FieldCodec<Event>::FromJson(Json::parse(json), event, context, error);
  }
  MenuProbe* menu = nullptr;
  Button* button = nullptr;
  Slider* slider = nullptr;
};

TEST_F(UiEventTest, ContentBindingsCallRegisteredMethodsWithTheirArgument) {
  std::string error;
  ASSERT_TRUE(Load(button->onClick,
                   R"([{"target": "/Canvas/Menu", "component": "MenuProbe", "method": "Play", "arg": 2},
                       {"target": "/Canvas/Menu", "component": "MenuProbe", "method": "SetName", "arg": "town"},
                       {"target": "/Canvas/Menu", "component": "MenuProbe", "method": "Quit"}])",
                   error))
      << error;
  // The button covers 60..140 by 80..120, so this tap hits its centre and runs the three calls in
  // the order of the JSON list.
  Tap({100, 100});
  EXPECT_EQ(menu->calls, (std::vector<std::string>{"Play(2)", "SetName(town)", "Quit"}));
}

TEST_F(UiEventTest, ABindingWithoutArgumentTakesTheEventsValue) {
  std::string error;
  ASSERT_TRUE(Load(slider->onValueChanged,
                   R"([{"target": "/Canvas/Menu", "component": "MenuProbe", "method": "SetVolume"},
                       {"target": "/Canvas/Menu", "component": "MenuProbe", "method": "Play", "arg": 1}])",
                   error))
      << error;
  slider->SetValue(0.5f);
  // The first binding has no argument and receives the slider's 0.5, which std::to_string prints
  // with six decimals. The second keeps its fixed 1 whatever the event carries.
  EXPECT_EQ(menu->calls, (std::vector<std::string>{"SetVolume(0.500000)", "Play(1)"}));
}

TEST_F(UiEventTest, ASceneObjectTargetTakesSetActiveWithAFixedOrTheEventsValue) {
  auto* toggle = button->object().AddComponent<Toggle>();
  std::string error;
  ASSERT_TRUE(Load(toggle->onValueChanged, R"([{"target": "/Canvas/Menu", "method": "SetActive"}])", error)) << error;
  ASSERT_TRUE(Load(button->onClick, R"([{"target": "/Canvas/Menu", "method": "SetActive", "arg": true}])", error))
      << error;
  // The toggle's binding has no argument, so the event's own false switches the menu off. The
  // button's fixed true then brings it back.
  toggle->SetIsOn(false);
  EXPECT_FALSE(menu->object().activeSelf());
  button->Press();
  EXPECT_TRUE(menu->object().activeSelf());
}

// The message is looked for as a part of the error, so the loader may put more text around it.
struct BadBinding {
  const char* name;
  const char* json;
  const char* message;
};

class BadBindings : public UiEventTest, public ::testing::WithParamInterface<BadBinding> {};

TEST_P(BadBindings, LoadingSaysWhichCallIsWrongAndWhy) {
  std::string error;
  EXPECT_FALSE(Load(button->onClick, GetParam().json, error));
  EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
}

// Calls are counted from 0, so SecondCall puts a good call first to get "call 1". UnknownComponent
// uses the object's name, which is not a type name. TooManyArguments binds a method of two floats,
// while a binding can carry one argument.
INSTANTIATE_TEST_SUITE_P(
    Ui, BadBindings,
    ::testing::Values(
        BadBinding{"UnknownMethod", R"([{"target": "/Canvas/Menu", "component": "MenuProbe", "method": "Jump"}])",
                   "call 0: MenuProbe has no method 'Jump'"},
        BadBinding{"UnknownComponent", R"([{"target": "/Canvas/Menu", "component": "Menu", "method": "Play"}])",
                   "unknown component type 'Menu'"},
        BadBinding{"MissingTarget", R"([{"target": "/Canvas/Nope", "component": "MenuProbe", "method": "Play"}])",
                   "no object at /Canvas/Nope"},
        BadBinding{"ArgumentNeeded", R"([{"target": "/Canvas/Menu", "component": "MenuProbe", "method": "Play"}])",
                   "MenuProbe.Play needs an argument"},
        BadBinding{"NoArgumentTaken",
                   R"([{"target": "/Canvas/Menu", "component": "MenuProbe", "method": "Quit", "arg": 1}])",
                   "MenuProbe.Quit takes no argument"},
        BadBinding{"TooManyArguments",
                   R"([{"target": "/Canvas/Menu", "component": "MenuProbe", "method": "Move", "arg": 1}])",
                   "takes 2 arguments"},
        BadBinding{"ObjectMethod", R"([{"target": "/Canvas/Menu", "method": "Play", "arg": 1}])",
                   "takes only SetActive"},
        BadBinding{"SecondCall",
                   R"([{"target": "/Canvas/Menu", "component": "MenuProbe", "method": "Quit"}, {"method": "Quit"}])",
                   "call 1: missing \"target\""}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(UiEventTest, CallsThatGoWrongWhenTheyRunAreLoggedAndTheRestStillRun) {
  LogCapture log;
  // AddBinding takes the target, method, argument and whether there is an argument, and accepts
  // names and values that loading would refuse. The errors therefore appear when the event runs.
  button->onClick.AddBinding({menu, "Jump", Value(), false});
  button->onClick.AddBinding({menu, "Play", Value("two"), true});
  button->onClick.AddBinding({menu, "Quit", Value(), false});
  button->Press();
  EXPECT_TRUE(log.Contains("MenuProbe has no method 'Jump'"));
  EXPECT_TRUE(log.Contains("MenuProbe.Play: argument 1"));
  // An unknown method and a text that is no int are logged and skipped, so Quit, the last binding,
  // still runs.
  EXPECT_EQ(menu->calls, (std::vector<std::string>{"Quit"}));
  // The bindings must notice that their target is gone. From here on menu dangles, so the test
  // reads the log and not its calls.
  world.DestroyImmediate(menu);
  button->Press();
  EXPECT_TRUE(log.Contains("the target of Jump is gone"));
}

TEST_F(UiEventTest, ListenersRunAfterTheBindingsAndCanBeRemoved) {
  std::vector<std::string> order;
  button->onClick.AddBinding({menu, "Quit", Value(), false});
  // The listener records how many calls the menu has had: 1 shows that the binding ran before it.
  // The returned number is the handle for RemoveListener.
  int first = button->onClick.AddListener([&] { order.push_back("first:" + std::to_string(menu->calls.size())); });
  button->onClick.AddListener([&] { order.push_back("second"); });
  button->Press();
  button->onClick.RemoveListener(first);
  button->Press();
  EXPECT_EQ(order, (std::vector<std::string>{"first:1", "second", "second"}));
}

TEST_F(UiEventTest, ACallMayDestroyTheControlThatRaisedIt) {
  button->onClick.AddBinding({menu, "Quit", Value(), false});
  int after = 0;
  // This destroys the button and the event inside it while that event is still calling its
  // listeners. The next listener must run all the same, and button may not be used after Press.
  button->onClick.AddListener([&] { world.DestroyImmediate(&button->object()); });
  button->onClick.AddListener([&] { ++after; });
  button->Press();
  EXPECT_EQ(after, 1);
  EXPECT_EQ(menu->calls, (std::vector<std::string>{"Quit"}));
}

// A binding to something inside the copied tree is redirected to its counterpart in the copy,
// while one to an outside object keeps its target. So the copy's menu gets Quit, the original's
// stays empty, and the shared menu gets Play(3).
TEST_F(UiEventTest, CopiesBindToTheirOwnTreeAndDropCodeListeners) {
  SceneObject* panel = world.CreateObject("Panel");
  auto* panelMenu = panel->AddComponent<MenuProbe>();
  SceneObject* key = world.CreateObject("Key");
  key->transform().SetParent(&panel->transform(), false);
  auto* keyButton = key->AddComponent<Button>();
  keyButton->onClick.AddBinding({panelMenu, "Quit", Value(), false});
  keyButton->onClick.AddBinding({menu, "Play", Value(3), true});  // outside the copied tree
  // The original button is never pressed, so this fails the test if the listener came along with
  // the copy.
  keyButton->onClick.AddListener([] { FAIL() << "listeners are not copied"; });
  SceneObject* copy = world.Instantiate(*panel);
  copy->transform().GetChild(0)->object().GetComponent<Button>()->Press();
  EXPECT_EQ(copy->GetComponent<MenuProbe>()->calls, (std::vector<std::string>{"Quit"}));
  EXPECT_TRUE(panelMenu->calls.empty());
  EXPECT_EQ(menu->calls, (std::vector<std::string>{"Play(3)"}));
}

}  // namespace
}  // namespace engine::test
