#include "apps/towngen/TownScene.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "apps/towngen/Activities.h"
#include "apps/towngen/Boundary.h"
#include "apps/towngen/Ground.h"
#include "apps/towngen/GunShop.h"
#include "apps/towngen/Garages.h"
#include "apps/towngen/Helipad.h"
#include "apps/towngen/HudBindings.h"
#include "apps/towngen/LookoutApproach.h"
#include "apps/towngen/Nodes.h"
#include "apps/towngen/People.h"
#include "apps/towngen/Population.h"
#include "apps/towngen/StreetLamps.h"
#include "apps/towngen/Templates.h"
#include "apps/towngen/Traffic.h"
#include "apps/towngen/Vehicles.h"

namespace towngen {
namespace {

using namespace layout;

Json WalkTargets(const TownPlan& plan) {
  Json group = Object("WalkTargets");
  for (size_t k = 0; k < plan.walkTargets.size(); ++k)
    Child(group, Object(Numbered("WalkTarget", k), plan.walkTargets[k]));
  return group;
}

// Traffic advances to its next waypoint whenever it drives into one of these.
Json CarNav(const TownPlan& plan) {
  Json group = Object("CarNav");
  for (size_t k = 0; k < plan.carWaypoints.size(); ++k) {
    Json& point = Child(group, Object(Numbered("CarNav", k), plan.carWaypoints[k]));
    Tag(point, "CarNav");
    Add(point, Trigger({5, 3, 5}, {0, 1.5, 0}));
  }
  return group;
}

Json SavePoints(const TownPlan& plan) {
  Json group = Object("SavePoints");
  for (const Marker& s : plan.savePoints) Child(group, TemplateCopy(templates::kSavePoint, s.name, s.position + V3{0, 0.03, 0}));
  return group;
}

Json StreamPoints(const TownPlan& plan) {
  Json group = Object("StreamPoints");
  for (const District& d : plan.districts) Child(group, Object(d.name, d.centre));
  return group;
}

// A lamp by the middle crossroads, put out when shadows are off.
Json HouseLight() {
  Json lamp = Object("HouseLight", {-kRoadHalf - kPavement / 2, kPavementTop, kRoadHalf + kPavement + 2});
  Add(lamp, BoxCollider({0.2, 4, 0.2}, {0, 2, 0}));
  Add(Child(lamp, Object("Post", {0, 2, 0})), Mesh("cylinder", {0.15, 2, 0.15}, "#3c3c3c"));
  Json bulb = Mesh("sphere", {0.5, 0.5, 0.5}, "#fff2b0");
  bulb["sharedMaterial"] = "materials/town/lamp.json";  // lit at night
  Add(Child(lamp, Object("Bulb", {0, 4.1, 0})), bulb);
  return lamp;
}

Json Props(const TownPlan& plan) {
  Json group = Object("Props");
  for (const SpinnerProp& p : plan.spinners) {
    Json& prop = Child(group, TemplateCopy(p.windmill ? templates::kWindmill : templates::kSign, p.name, p.base));
    Yaw(prop, p.yaw);
  }
  Child(group, HouseLight());
  return group;
}

// Shown only at night: a graveyard outside the ring, pumpkins and ghosts in the parks.
Json Spooky(const TownPlan& plan) {
  Json spooky = Object("Spooky");
  Inactive(spooky);
  Json& graveyard = Child(spooky, Object("Graveyard"));
  // Solid, so that nobody walks into a stone (nor the player's view with them).
  for (size_t k = 0; k < plan.graves.size(); ++k) {
    Json& grave = Child(graveyard, Object(Numbered("Grave", k), plan.graves[k] + V3{0, 0.6, 0}));
    Add(grave, Box({0.8, 1.2, 0.2}, k % 3 == 0 ? "#8d8d8d" : "#a3a3a0"));
    Add(grave, BoxCollider({0.8, 1.2, 0.2}));
  }
  for (size_t k = 0; k < plan.pumpkins.size(); ++k)
    Add(Child(spooky, Object(Numbered("Pumpkin", k), plan.pumpkins[k])), Mesh("sphere", {0.7, 0.55, 0.7}, "#ff7a1a"));
  for (size_t k = 0; k < plan.ghosts.size(); ++k)
    Add(Child(spooky, Object(Numbered("Ghost", k), plan.ghosts[k])), Mesh("capsule", {0.9, 0.8, 0.9}, "#f2f4ff"));
  return spooky;
}

// The fly-over camera, kept switched off: the player's camera is the main one.
Json FreeCameraObject(const TownPlan& plan) {
  Json camera = Object("FreeCamera", plan.cameraPath.front());
  Inactive(camera);
  Turn(camera, {30, 0, 0});
  Add(camera, Json{{"type", "Camera"}, {"fieldOfView", 60.0}, {"farClipPlane", 600.0}});
  Json path = Json::array();
  for (V3 p : plan.cameraPath) path.push_back(Vec(p));
  Add(camera, Json{{"type", "FreeCamera"}, {"path", path}, {"speed", 12.0}, {"lookAhead", 40.0}});
  return camera;
}

// The player starts on the pavement by the middle crossroads, looking up the street.
// The player, tied to the HUD: the weapon handler fires from the fire area
// and each weapon shows its icon while selected.
Json Player() {
  Json overrides;
  overrides["Player/FPSCamera"]["components"] =
      Json::array({Json{{"type", "Shooter"}, {"Firetouch", "/HUD/FPSControls/FireArea"}}});
  const struct {
    const char* rig;
    const char* icon;
  } weapons[] = {{"Slap_Rig", "Hands"},         {"Pistol_Rig", "Pistol"},   {"Launcher_Rig", "Launcher"},
                 {"Grenade_Rig", "Grenade"},      {"Rifle_Rig", "Rifle"},     {"ShotGun_Rig", "ShotGun"},
                 {"SnowBall_Rig", "SnowBall"}};
  for (const auto& w : weapons)
    overrides[std::string("Player/FPSCamera/WeaponHolder/") + w.rig]["components"] =
        Json::array({Json{{"component", "Weapon"}, {"icon", std::string("/HUD/Hud/WeaponIcons/") + w.icon}}});
  return Json{{"template", "templates/player/player.json"},
              {"name", "PlayerRig"},
              {"transform", {{"position", Vec({kSpawnX, kPavementTop + 1.0, kSpawnZ})}}},
              {"overrides", overrides}};
}

// The HUD over the player's view; its buttons bind to "/HUD" inside its own file.
Json Hud() {
  Json hud{{"template", "templates/hud/hud.json"}, {"overrides", HudBindings()}};
  BindActivityHud(hud);
  return hud;
}

// A lookout outside the ring, north of the centre: a ramp up to a platform
// high enough that jumping off it hurts.
Json Lookout() {
  using namespace lookout;
  Json lookout = Object("Lookout");
  Child(lookout, SolidBox("Tower", {0, kTop / 2, kZ}, {kSide, kTop, kSide}, "#8a8f96"));
  const double slope = std::atan2(kTop, kRun) * 180 / M_PI;
  const double length = std::hypot(kTop, kRun) + 0.6;  // a little onto the platform and the ground
  Json ramp = Object("Ramp", {-kSide / 2 - kRun / 2, kTop / 2 - 0.2, kZ});
  Turn(ramp, {0, 0, slope});
  Add(ramp, Box({length, 0.4, kRampWidth}, "#6f747b"));
  Add(ramp, BoxCollider({length, 0.4, kRampWidth}));
  Child(lookout, ramp);
  return lookout;
}

// A street lamp with a switch by the spawn, for the player to try.
Json Lamp() {
  return Json{{"template", "templates/props/lamp.json"},
              {"transform", {{"position", Vec({-3, kPavementTop, 19})}}}};
}

// Starts the boot object when the town is entered directly, and streams the districts.
Json SceneControl(const TownPlan& plan) {
  Json control = Object("SceneControl");
  Add(control, Json{{"type", "GameScene"}});
  Json names = Json::array(), radii = Json::array(), points = Json::array();
  for (const District& d : plan.districts) {
    names.push_back(d.sceneName);
    radii.push_back(kDistrictRadius);
    points.push_back("/Town/StreamPoints/" + d.name);
  }
  Add(control, Json{{"type", "MySceneManager"}, {"sceneNames", names}, {"distance", radii}, {"scenePositions", points}});
  return control;
}

// The managers' template, tied to the town: the night-only scenery, the
// turning props (after the ambient helicopter's rotor, which the template
// turns itself), the lamp, and the marker's "Finish" trigger.
Json Managers(const TownPlan& plan) {
  Json managers{{"template", templates::kManagers}, {"name", "Managers"}};
  Json spinners = Json::array({Json{{"obj", "../AmbientHelicopter/Rotor"}, {"axis", Vec({0, 1, 0})}, {"speed", 900}}});
  for (const SpinnerProp& p : plan.spinners) {
    std::string obj = "/Town/Props/" + p.name + (p.windmill ? "/Blades" : "/Board");
    spinners.push_back(Json{{"obj", obj}, {"axis", Vec(p.windmill ? V3{0, 0, 1} : V3{0, 1, 0})}, {"speed", p.speed}});
  }
  managers["overrides"]["FxManager"]["components"] = Json::array({Json{{"type", "FxManager"},
                                                                       {"spookyStuff", "/Town/Spooky"},
                                                                       {"spinners", spinners},
                                                                       {"houseLight", "/Town/Props/HouseLight"}}});
  Json finish = Object("Finish");
  Tag(finish, "Finish");
  Add(finish, Trigger({4, 4, 4}, {0, 2, 0}));
  managers["overrides"]["WorldMarker"]["children"] = Json::array({finish});
  LinkChaseCamera(managers);
  LinkHeliCamera(managers);
  LinkFerrisWheelCamera(managers);
  managers["overrides"]["AIManager"] = PopulationManager(plan);
  ListPlacedPeople(managers["overrides"]["AIManager"], plan);
  managers["overrides"]["AIManager"]["components"][0]["carTargets"] = CarTargets(plan);
  return managers;
}

}  // namespace

Json TownScene(const TownPlan& plan) {
  Json town = Object("Town");
  Child(town, GroundObject());
  Child(town, RoadsObject());
  Child(town, CrossingsObject());
  Child(town, BlocksObject(plan));
  Child(town, OuterPavementObject());
  Child(town, WalkTargets(plan));
  Child(town, PeopleObject(plan));
  Child(town, CarNav(plan));
  Child(town, SavePoints(plan));
  Child(town, StreamPoints(plan));
  Child(town, Props(plan));
  Child(town, Spooky(plan));
  Child(town, Lookout());
  Child(town, VehiclesObject(plan));
  Child(town, LookoutApproach());
  Child(town, BoundaryObject());
  Child(town, StreetLampsObject());
  Child(town, GunShop());
  Child(town, PropertyYards());
  Child(town, TrafficObject(plan));
  Child(town, HelipadObject());
  Child(town, ActivitiesObject(plan));
  Child(town, GaragesObject());
  Json shop = ShopKeeper();
  LinkGarages(shop);
  return Json{{"objects", Json::array({town, FreeCameraObject(plan), Player(), Hud(), Lamp(), SceneControl(plan), Managers(plan),
                                       ChaseCamera(), shop, HeliCamera(),
                                       Json{{"template", "templates/hud/hit_marker.json"}}})}};
}

}  // namespace towngen
