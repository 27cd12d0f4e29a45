#include "apps/towngen/Templates.h"

#include "apps/towngen/Nodes.h"

namespace towngen {
namespace {

// Materials the day-night cycle tints.
const char* const kFoliage = "materials/fx/foliage.json";
const char* const kSprites = "materials/fx/sprites.json";

Json Tinted(Json renderer, const char* material) {
  renderer["sharedMaterial"] = material;
  return renderer;
}

// A tree: the solid trunk sits on the root, which carries the "Tree" tag; the
// trigger under it lets fast vehicles and explosions fell the tree once.
Json Tree() {
  Json tree = Object("Tree");
  Tag(tree, "Tree");
  Add(tree, BoxCollider({0.5, 3, 0.5}, {0, 1.5, 0}));
  Add(tree, NavObstacle({0.6, 3, 0.6}, {0, 1.5, 0}));
  Add(Child(tree, Object("Trunk", {0, 1.5, 0})), Mesh("cylinder", {0.5, 1.5, 0.5}, "#6b4a2b"));
  Add(Child(tree, Object("Crown", {0, 4.2, 0})), Tinted(Mesh("sphere", {3.6, 3.2, 3.6}, "#3f7d3a"), kFoliage));
  Add(Child(tree, Object("Hit", {0, 1.5, 0})), Trigger({1.2, 3, 1.2}));
  return tree;
}

// A fence panel; the trigger tagged "Fence" under it breaks it.
Json Fence() {
  Json fence = Object("Fence", {0, templates::kFenceLift, 0});
  Add(fence, Box({4, 1.1, 0.1}, "#e8e4da"));
  Add(fence, BoxCollider({4, 1.1, 0.1}));
  Add(fence, NavObstacle({4, 1.1, 0.15}));
  Json& hit = Child(fence, Object("Collider"));
  Tag(hit, "Fence");
  Add(hit, Trigger({4.2, 1.4, 0.8}));
  return fence;
}

Json Crate() {
  Json crate = Object("Crate");
  Tag(crate, "Phzx");
  Add(crate, Box({1, 1, 1}, "#a0703c"));
  Add(crate, BoxCollider({1, 1, 1}));
  Add(crate, Json{{"type", "RigidBody"}, {"mass", 5.0}});
  return crate;
}

// Loose props: each stands on its root at the ground and is tagged "Phzx",
// so the player can grab it and a slap or a shot knocks it about.
Json Loose(const std::string& name, V3 size, double mass, Json mesh) {
  Json prop = Object(name);
  Tag(prop, "Phzx");
  Add(prop, BoxCollider(size, {0, size.y / 2, 0}));
  Add(prop, Json{{"type", "RigidBody"}, {"mass", mass}});
  Add(Child(prop, Object("Body", {0, size.y / 2, 0})), std::move(mesh));
  return prop;
}

Json Barrel() { return Loose("Barrel", {0.6, 0.9, 0.6}, 8, Mesh("cylinder", {0.6, 0.45, 0.6}, "#2f6f9f")); }
Json Cone() { return Loose("Cone", {0.4, 0.7, 0.4}, 1.5, Mesh("cone", {0.4, 0.7, 0.4}, "#ff6a13")); }
Json Bin() { return Loose("Bin", {0.6, 1.0, 0.6}, 6, Mesh("box", {0.6, 1.0, 0.6}, "#3c7a3c")); }

Json SavePoint() {
  Json save = Object("SavePoint");
  Tag(save, "Save");
  Add(save, Mesh("cylinder", {2.4, 0.05, 2.4}, "#3fa9f5"));
  Add(save, Trigger({2.4, 2.5, 2.4}, {0, 1.25, 0}));
  Add(Child(save, Object("Beacon", {0, 1.2, 0})), Mesh("cylinder", {0.3, 0.5, 0.3}, "#9fd8ff"));
  return save;
}

// The blades turn about the windmill's own z axis and face its front (+z).
Json Windmill() {
  Json mill = Object("Windmill");
  Add(mill, BoxCollider({2.4, 18, 2.4}, {0, 9, 0}));
  Add(mill, NavObstacle({2.4, 18, 2.4}, {0, 9, 0}));
  Add(Child(mill, Object("Tower", {0, 9, 0})), Mesh("cylinder", {2.4, 9, 2.4}, "#d8d2c4"));
  Add(Child(mill, Object("Hub", {0, 17.5, 1.3})), Mesh("sphere", {1.2, 1.2, 1.2}, "#8c8c8c"));
  Json& blades = Child(mill, Object("Blades", {0, 17.5, 1.8}));
  Add(Child(blades, Object("BladeA")), Box({0.8, 14, 0.2}, "#f4f1ea"));
  Add(Child(blades, Object("BladeB")), Box({14, 0.8, 0.2}, "#f4f1ea"));
  return mill;
}

// A sign board turning about the pole.
Json Sign() {
  Json sign = Object("Sign");
  Add(sign, BoxCollider({0.3, 5, 0.3}, {0, 2.5, 0}));
  Add(sign, NavObstacle({0.3, 5, 0.3}, {0, 2.5, 0}));
  Add(Child(sign, Object("Pole", {0, 2.5, 0})), Mesh("cylinder", {0.25, 2.5, 0.25}, "#5a5a5a"));
  Json& board = Child(sign, Object("Board", {0, 5.8, 0}));
  Add(board, Tinted(Box({3, 1.2, 0.2}, "#d94f30"), kSprites));
  Add(Child(board, Object("Face")), Box({2.6, 0.8, 0.24}, "#fff4d6"));
  return sign;
}

}  // namespace

std::vector<std::pair<std::string, Json>> TownTemplates() {
  return {{templates::kTree, Tree()},         {templates::kFence, Fence()},       {templates::kCrate, Crate()},
          {templates::kSavePoint, SavePoint()}, {templates::kWindmill, Windmill()}, {templates::kSign, Sign()},
          {templates::kBarrel, Barrel()},       {templates::kCone, Cone()},         {templates::kBin, Bin()}};
}

}  // namespace towngen
