// The HUD's on-foot layout on the phone and desktop shapes a player meets:
// no two controls overlap and every control lies on the screen. The context
// buttons share one place (the look ray names one kind of thing at a time),
// so they are checked against the rest, not against each other.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content/Template.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerEvent.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"

namespace game::test {
namespace {

using engine::SceneObject;

struct Control {
  std::string path;
  float x0, y0, x1, y1;
  bool context;
};

bool IsControl(const SceneObject& o) {
  // The town binds the slow-motion button to the effects manager; nothing
  // may cover the crosshair, though it takes no presses itself.
  if (o.name == "SlowMoBTN" || o.name == "Crosshair") return true;
  for (const auto& c : o.components())
    if (dynamic_cast<engine::PointerHandler*>(c.get())) return true;
  return false;
}

std::string PathOf(const SceneObject& o) {
  std::string path = o.name;
  for (engine::Transform* t = o.transform().parent(); t; t = t->parent()) path = t->object().name + "/" + path;
  return path;
}

void Collect(SceneObject& o, bool context, std::vector<Control>& out) {
  if (!o.activeSelf()) return;
  context = context || o.name == "ContextButtons";
  if (IsControl(o)) {
    auto corners = engine::RectTransform::Ensure(o).GetWorldCorners();
    out.push_back({PathOf(o), corners[0].x, corners[0].y, corners[2].x, corners[2].y, context});
  }
  for (engine::Transform* t : o.transform().children()) Collect(t->object(), context, out);
}

bool Overlap(const Control& a, const Control& b) {
  const float slack = 0.5f;  // touching edges are not an overlap
  return a.x0 + slack < b.x1 && b.x0 + slack < a.x1 && a.y0 + slack < b.y1 && b.y0 + slack < a.y1;
}

TEST(HudLayoutTest, NoTwoOnFootControlsOverlapAt16By9And4By3And19Point5By9) {
  engine::Log::SetStderr(false);
  engine::Input::Reset();
  const struct {
    int width, height;
  } screens[] = {{1280, 720}, {1024, 768}, {2340, 1080}};
  for (auto s : screens) {
    engine::World world;
    engine::Screen::SetSize(s.width, s.height);
    auto hud = engine::Template::Load("templates/hud/hud.json");
    ASSERT_TRUE(hud);
    SceneObject* root = hud->Instantiate();
    // Everything a player may see at once on foot.
    engine::Transform& top = root->transform();
    for (const char* path : {"Hud/DriveButton", "Hud/PlayMG_Btn", "Hud/SlowMoBTN/SlowMoTxt"})
      top.Find(path)->object().SetActive(true);
    for (engine::Transform* t : top.Find("Hud/ContextButtons")->children()) t->object().SetActive(true);
    root->GetComponent<engine::Canvas>()->FitToScreen();
    std::vector<Control> controls;
    for (const char* panel : {"FPSControls", "Hud"}) Collect(top.Find(panel)->object(), false, controls);
    ASSERT_GE(controls.size(), 12u);
    for (size_t i = 0; i < controls.size(); ++i) {
      const Control& a = controls[i];
      EXPECT_TRUE(a.x0 >= -0.5f && a.y0 >= -0.5f && a.x1 <= s.width + 0.5f && a.y1 <= s.height + 0.5f)
          << a.path << " leaves the " << s.width << "x" << s.height << " screen";
      for (size_t j = i + 1; j < controls.size(); ++j) {
        const Control& b = controls[j];
        if (a.context && b.context) continue;
        EXPECT_FALSE(Overlap(a, b)) << a.path << " and " << b.path << " at " << s.width << "x" << s.height;
      }
    }
  }
  engine::Screen::SetSize(1280, 720);
}

}  // namespace
}  // namespace game::test
