/*
 * Builds one district's scene document around a single root object. The district's block indices
 * pick blocks from the plan, and each becomes a named group that collects its buildings, trees,
 * fences, crates and loose props, in that order.
 */
#include "apps/towngen/DistrictScene.h"

#include "apps/towngen/Buildings.h"
#include "apps/towngen/Nodes.h"
#include "apps/towngen/Templates.h"

namespace towngen {
namespace {

Json TreeObject(const Tree& t) {
  Json tree = TemplateCopy(templates::kTree, t.name, t.base);
  Scale(tree, t.scale);
  tree["overrides"]["Crown"]["components"] = Json::array({{{"type", "MeshRenderer"}, {"color", t.crownColor}}});
  return tree;
}

Json FenceObject(const Fence& f) {
  Json fence = TemplateCopy(templates::kFence, f.name, f.base + V3{0, templates::kFenceLift, 0});
  // The template is used unturned for a fence along x; one along z is the same template turned by
  // 90 degrees.
  return f.alongX ? fence : Yaw(fence, 90);
}

Json CrateObject(const Crate& c) {
  Json crate = TemplateCopy(templates::kCrate, c.name, c.position);
  Yaw(crate, c.yaw);
  return Scale(crate, c.scale);
}

Json PropObject(const LooseProp& p) {
  // A prop's kind is cast straight to an index, so these paths must follow the order of its
  // enumerators.
  const char* const paths[] = {templates::kBarrel, templates::kCone, templates::kBin, templates::kCash};
  const char* path = paths[static_cast<int>(p.kind)];
  Json prop = TemplateCopy(path, p.name, p.position);
  return Yaw(prop, p.yaw);
}

Json BlockObject(const Block& block) {
  Json group = Object(block.name);
  for (const Building& b : block.buildings) Child(group, BuildingObject(b));
  for (const Tree& t : block.trees) Child(group, TreeObject(t));
  for (const Fence& f : block.fences) Child(group, FenceObject(f));
  for (const Crate& c : block.crates) Child(group, CrateObject(c));
  for (const LooseProp& p : block.props) Child(group, PropObject(p));
  return group;
}

}  // namespace

Json DistrictScene(const TownPlan& plan, const District& district) {
  Json root = Object(district.sceneName);
  Add(root, Json{{"type", "FirstLoad"}});
  for (size_t index : district.blocks) Child(root, BlockObject(plan.blocks[index]));
  // The list takes a copy of the root, so the blocks must be attached before this point.
  return Json{{"objects", Json::array({root})}};
}

}  // namespace towngen
