// The HUD's layout in every mode a player meets, on the phone and desktop
// shapes: no two controls overlap, every control lies on the screen, and
// nothing covers the crosshair or the weapon in hand. The context buttons
// share one place (the look ray names one kind of thing at a time), so they
// are checked against the rest, not against each other. A panel that takes
// the whole screen for itself (the map, the pause screen) is checked alone.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/content/Template.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerEvent.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "game/core/GameManager.h"

namespace game::test {
namespace {

using engine::SceneObject;
using engine::Transform;
using engine::Vec3;

struct Control {
  std::string path;
  float x0, y0, x1, y1;
  bool context;
  bool readout = false;
};

// What the player reads, at the wheel too: no button may cover it, but the
// lines may run into each other's empty ends, and they lie over the sticks'
// touch areas, which take the presses round them.
bool IsReadout(const SceneObject& o) {
  for (const char* name : {"MoneyText", "Wanted", "HealthBar", "GoalDistance", "MiniMapFrame", "WeaponIcons", "BulletCount"})
    if (o.name == name) return true;
  return false;
}

bool IsStickArea(const std::string& path) {
  for (const char* name : {"/Joystick", "/LeftStick", "/RightStick"})
    if (path.ends_with(name)) return true;
  return false;
}

bool IsControl(const SceneObject& o) {
  // The town binds the slow-motion button to the effects manager; nothing
  // may cover the crosshair, though it takes no presses itself.
  if (o.name == "SlowMoBTN" || o.name == "Crosshair" || IsReadout(o)) return true;
  for (const auto& c : o.components())
    if (dynamic_cast<engine::PointerHandler*>(c.get())) return true;
  return false;
}

std::string PathOf(const SceneObject& o) {
  std::string path = o.name;
  for (Transform* t = o.transform().parent(); t; t = t->parent()) path = t->object().name + "/" + path;
  return path;
}

Control RectOf(SceneObject& o, bool context, bool readout = false) {
  auto corners = engine::RectTransform::Ensure(o).GetWorldCorners();
  return {PathOf(o), corners[0].x, corners[0].y, corners[2].x, corners[2].y, context, readout || IsReadout(o)};
}

void Collect(SceneObject& o, bool context, std::vector<Control>& out) {
  if (!o.activeSelf()) return;
  context = context || o.name == "ContextButtons";
  if (IsControl(o)) out.push_back(RectOf(o, context));
  for (Transform* t : o.transform().children()) Collect(t->object(), context, out);
}

// The controls of a panel, the panel's own full-screen surface left out.
void CollectInside(SceneObject& panel, std::vector<Control>& out) {
  for (Transform* t : panel.transform().children()) Collect(t->object(), false, out);
}

bool Overlap(const Control& a, const Control& b) {
  const float slack = 0.5f;  // touching edges are not an overlap
  return a.x0 + slack < b.x1 && b.x0 + slack < a.x1 && a.y0 + slack < b.y1 && b.y0 + slack < a.y1;
}

// The screen rectangle of everything the weapon in hand draws.
Control WeaponOnScreen(SceneObject& rig, const engine::Camera& cam) {
  Control r{"weapon in hand: " + rig.name, 1e9f, 1e9f, -1e9f, -1e9f, false};
  for (auto* renderer : rig.GetComponentsInChildren<engine::Renderer>()) {
    const engine::Bounds b = renderer->bounds();
    for (int k = 0; k < 8; ++k) {
      const Vec3 corner = b.center + b.extents * Vec3(k & 1 ? 1 : -1, k & 2 ? 1 : -1, k & 4 ? 1 : -1);
      const Vec3 p = cam.WorldToScreenPoint(corner);
      r.x0 = std::min(r.x0, p.x), r.y0 = std::min(r.y0, p.y), r.x1 = std::max(r.x1, p.x), r.y1 = std::max(r.y1, p.y);
    }
  }
  return r;
}

struct Screenful {
  engine::World world;
  SceneObject* hud = nullptr;
  SceneObject* player = nullptr;
  GameManager* gm = nullptr;
  std::vector<Control> controls;
  bool anyWeapon = false;

  Screenful() {
    gm = world.CreateObject("GameManager")->AddComponent<GameManager>();
    hud = engine::Template::Load("templates/hud/hud.json")->Instantiate();
  }
  Transform& At(const char* path) {
    Transform* t = hud->transform().Find(path);
    EXPECT_NE(t, nullptr) << path;
    return *t;
  }
  void Set(const char* path, bool on) { At(path).object().SetActive(on); }
  void Panel(const char* path) { CollectInside(At(path).object(), controls); }
  void Whole(const char* path) { Collect(At(path).object(), false, controls); }
  void OnFootHud() {
    for (const char* path : {"Hud/DriveButton", "Hud/PlayMG_Btn", "Hud/SlowMoBTN/SlowMoTxt"}) Set(path, true);
    for (Transform* t : At("Hud/ContextButtons").children()) t->object().SetActive(true);
  }
  void Driving(const char* panel) {
    gm->InTheCar = true;
    Set("FPSControls", false);
    Set(panel, true);
    Set("Hud/DriveButton", true);
  }
  // The player's rig with one weapon in hand, seen by its own camera.
  void Hold(const char* rigName) {
    player = engine::Template::Load("templates/player/player.json")->Instantiate();
    Transform* holder = player->transform().Find("Player/FPSCamera/WeaponHolder");
    ASSERT_NE(holder, nullptr);
    for (Transform* rig : holder->children()) rig->object().SetActive(rig->object().name == rigName);
    anyWeapon = true;
  }
  void Settle() {
    world.Frame(1 / 60.0f);
    hud->GetComponent<engine::Canvas>()->FitToScreen();
  }
  void AddWeapon() {
    if (!player) return;
    Transform* holder = player->transform().Find("Player/FPSCamera/WeaponHolder");
    auto* cam = player->transform().Find("Player/FPSCamera")->object().GetComponent<engine::Camera>();
    for (Transform* rig : holder->children())
      if (rig->object().activeSelf()) {
        Control w = WeaponOnScreen(rig->object(), *cam);
        // What lies past the screen's edges is not drawn.
        w.x0 = std::max(w.x0, 0.0f), w.y0 = std::max(w.y0, 0.0f);
        w.x1 = std::min(w.x1, static_cast<float>(engine::Screen::width()));
        w.y1 = std::min(w.y1, static_cast<float>(engine::Screen::height()));
        if (w.x1 > w.x0 && w.y1 > w.y0) controls.push_back(w);
      }
  }
};

struct Mode {
  const char* name;
  std::function<void(Screenful&)> setUp;
};

void OnFootWith(Screenful& s, const char* rig) {
  s.Hold(rig);
  s.OnFootHud();
  s.Settle();
  s.Panel("FPSControls");
  s.Panel("Hud");
}

// In a car with the buttons its kind shows, and the reset button due.
void AtTheWheel(Screenful& s, std::initializer_list<const char*> shown) {
  s.Driving("CarControls");
  s.Set("CarControls/CarResetBtn", true);
  for (const char* path : shown) s.Set(path, true);
  s.Settle();
  s.Panel("CarControls");
  s.Panel("Hud");
}

const Mode kModes[] = {
    {"on foot, bare hands", [](Screenful& s) { OnFootWith(s, "Slap_Rig"); }},
    {"on foot, pistol", [](Screenful& s) { OnFootWith(s, "Pistol_Rig"); }},
    {"on foot, rifle", [](Screenful& s) { OnFootWith(s, "Rifle_Rig"); }},
    {"on foot, shotgun", [](Screenful& s) { OnFootWith(s, "ShotGun_Rig"); }},
    {"on foot, launcher", [](Screenful& s) { OnFootWith(s, "Launcher_Rig"); }},
    {"on foot, grenade", [](Screenful& s) { OnFootWith(s, "Grenade_Rig"); }},
    {"on foot, snowballs", [](Screenful& s) { OnFootWith(s, "SnowBall_Rig"); }},
    {"car", [](Screenful& s) { AtTheWheel(s, {"CarControls/NosButton", "CarControls/DriftBtn"}); }},
    {"two-wheeler", [](Screenful& s) { AtTheWheel(s, {"CarControls/CarJumpBtn"}); }},
    {"hover car", [](Screenful& s) { AtTheWheel(s, {"CarControls/HeightSlider", "CarControls/DriftBtn"}); }},
    {"helicopter",
     [](Screenful& s) {
       s.Driving("HeliControls");
       s.Settle();
       s.Panel("HeliControls");
       s.Panel("Hud");
     }},
    {"phone",
     [](Screenful& s) {
       // Shown, it stands over the on-foot controls of the right third and
       // takes the presses there; the message a cheat brings must be readable.
       // Where the slide-in clip leaves it.
       s.Settle();
       engine::RectTransform::Ensure(s.At("Mobile/Phone").object()).SetAnchoredPosition({-216, 360});
       s.hud->GetComponent<engine::Canvas>()->FitToScreen();
       s.controls.push_back(RectOf(s.At("Mobile/Phone").object(), false));
       s.controls.push_back(RectOf(s.At("Hud/Crosshair").object(), false));
       s.controls.push_back(RectOf(s.At("Hud/ActionStrip").object(), false));
     }},
    {"map",
     [](Screenful& s) {
       s.Set("Map", true);
       s.Settle();
       s.Panel("Map");
       s.controls.push_back(RectOf(s.At("Map/Legend").object(), false));
     }},
    {"pause", [](Screenful& s) { s.Settle(); s.Panel("PausePanel"); }},
    {"death",  // the body lies still: the game-over line over what the HUD still shows
     [](Screenful& s) {
       s.Settle();
       s.Panel("Hud");
       s.controls.push_back(RectOf(s.At("GameOverPanel/GameOverTxt").object(), false, true));
     }},
    {"selfie",
     [](Screenful& s) {
       s.Set("FPSControls", false);
       s.Set("Hud", false);
       s.Set("SelfieUi", true);
       s.Settle();
       s.Panel("SelfieUi");
     }},
    {"basketball",  // the HUD steps aside (HideUI(0)); the swipe takes the whole screen
     [](Screenful& s) {
       s.Set("FPSControls", false);
       s.Settle();
     }},
    {"golf",
     [](Screenful& s) {
       SceneObject* golf = engine::Template::Load("templates/activities/golf.json")->Instantiate();
       s.Settle();
       Transform* ui = golf->transform().Find("GolfUi");
       ui->object().GetComponent<engine::Canvas>()->FitToScreen();
       CollectInside(ui->object(), s.controls);
     }},
    {"by the ferris wheel",  // its ride on offer beside the on-foot controls
     [](Screenful& s) {
       s.Hold("Slap_Rig");
       s.Set("MiniGames/RideBtn", true);
       s.Settle();
       s.Panel("FPSControls");
       s.Panel("Hud");
       s.Panel("MiniGames");
     }},
    {"ferris wheel",
     [](Screenful& s) {
       s.Set("FPSControls", false);
       s.Set("MiniGames/LeaveBtn", true);
       s.Settle();
       s.Panel("Hud");
       s.Panel("MiniGames");
     }},
};

TEST(HudLayoutTest, NoTwoControlsOverlapInAnyModeAt16By9And4By3And19Point5By9) {
  engine::Log::SetStderr(false);
  engine::Input::Reset();
  const struct {
    int width, height;
  } screens[] = {{1280, 720}, {1024, 768}, {2340, 1080}};
  std::string table = "mode                  1280x720  1024x768  2340x1080\n";
  for (const Mode& mode : kModes) {
    char row[64];
    std::snprintf(row, sizeof row, "%-22s", mode.name);
    table += row;
    for (auto screen : screens) {
      engine::Screen::SetSize(screen.width, screen.height);
      int faults = 0;
      {
        Screenful s;
        mode.setUp(s);
        s.AddWeapon();
        const auto& cs = s.controls;
        for (size_t i = 0; i < cs.size(); ++i) {
          const Control& a = cs[i];
          const bool onScreen = a.x0 >= -0.5f && a.y0 >= -0.5f && a.x1 <= screen.width + 0.5f && a.y1 <= screen.height + 0.5f;
          faults += !onScreen;
          EXPECT_TRUE(onScreen) << mode.name << ": " << a.path << " (" << a.x0 << ", " << a.y0 << ")-(" << a.x1 << ", " << a.y1
                                 << ") leaves the " << screen.width << "x" << screen.height << " screen";
          for (size_t j = i + 1; j < cs.size(); ++j) {
            const Control& b = cs[j];
            if ((a.context && b.context) || (a.readout && b.readout)) continue;
            if ((a.readout && IsStickArea(b.path)) || (b.readout && IsStickArea(a.path))) continue;
            const bool overlap = Overlap(a, b);
            faults += overlap;
            EXPECT_FALSE(overlap) << mode.name << ": " << a.path << " and " << b.path << " at " << screen.width << "x"
                                  << screen.height;
          }
        }
      }
      std::snprintf(row, sizeof row, "  %-8s", faults == 0 ? "ok" : (std::to_string(faults) + " bad").c_str());
      table += row;
    }
    table += "\n";
  }
  std::printf("%s", table.c_str());
  engine::Screen::SetSize(1280, 720);
}

}  // namespace
}  // namespace game::test
