/*
 * Draws a figure by attaching a fixed table of solids to named bones. Bind searches the skeleton
 * once and keeps a reference per bone; Build then reads the bones' current matrices and appends
 * one world-space part per table row whose bone was found. The Bone enum ties the steps together,
 * as it indexes the names, the references and the matrices alike. Bind must come before Build, and
 * again when the skeleton is replaced.
 */
#include "engine/render/FigureRig.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace engine {
namespace {

enum Bone {
  // The order must match BoneNames(), and kHips must stay first because hips() reads bones_[0]. A
  // new bone also needs kBoneCount raised.
  kHips, kSpine, kHead, kUpperArmL, kLowerArmL, kUpperArmR, kLowerArmR,
  kUpperLegL, kLowerLegL, kUpperLegR, kLowerLegR, kHandL, kHandR, kFootL, kFootR
};

/// One solid in a bone's frame; limbs hang from their joint along -y.
struct RigPart {
  Bone bone;
  Primitive shape;
  Vec3 centre;
  // A scale for the mesh, not always the measured extent: LimbPart passes half the overall length
  // as y.
  Vec3 size;
  FigurePaint paint;
};

// A limb from the joint down `length`, `thickness` across, drawn on the
// clothed mesh (a capsule whose rounded ends overlap the joints).
constexpr RigPart LimbPart(Bone bone, float length, float thickness, FigurePaint paint) {
  // An upper arm 0.28 long and 0.1 thick is centred at y = -0.14, halfway down the bone, with a y
  // scale of (0.28 + 0.1) / 2 = 0.19.
  return {bone, Primitive::Capsule, {0, -length * 0.5f, 0}, {thickness, (length + thickness) * 0.5f, thickness}, paint};
}

// Sizes in metres for the skeleton of templates/people/rig.json.
constexpr RigPart kParts[] = {
    {kHips, Primitive::Capsule, {0, 0, 0}, {0.33f, 0.13f, 0.21f}, FigurePaint::Trousers},
    {kSpine, Primitive::Capsule, {0, 0.26f, 0}, {0.38f, 0.28f, 0.22f}, FigurePaint::Shirt},
    {kHead, Primitive::Sphere, {0, 0.0f, 0}, {0.1f, 0.12f, 0.1f}, FigurePaint::Skin},  // the neck
    {kHead, Primitive::Sphere, {0, 0.13f, 0}, {0.22f, 0.26f, 0.24f}, FigurePaint::Skin},
    {kHead, Primitive::Sphere, {0, 0.19f, -0.015f}, {0.235f, 0.17f, 0.25f}, FigurePaint::Hair},
    {kHead, Primitive::Sphere, {-0.045f, 0.14f, 0.105f}, {0.035f, 0.035f, 0.03f}, FigurePaint::Eyes},
    {kHead, Primitive::Sphere, {0.045f, 0.14f, 0.105f}, {0.035f, 0.035f, 0.03f}, FigurePaint::Eyes},
    LimbPart(kUpperArmL, 0.28f, 0.1f, FigurePaint::Shirt),
    LimbPart(kUpperArmR, 0.28f, 0.1f, FigurePaint::Shirt),
    LimbPart(kLowerArmL, 0.25f, 0.085f, FigurePaint::Shirt),
    LimbPart(kLowerArmR, 0.25f, 0.085f, FigurePaint::Shirt),
    {kHandL, Primitive::Sphere, {0, -0.04f, 0}, {0.08f, 0.11f, 0.09f}, FigurePaint::Skin},
    {kHandR, Primitive::Sphere, {0, -0.04f, 0}, {0.08f, 0.11f, 0.09f}, FigurePaint::Skin},
    LimbPart(kUpperLegL, 0.44f, 0.15f, FigurePaint::Trousers),
    LimbPart(kUpperLegR, 0.44f, 0.15f, FigurePaint::Trousers),
    LimbPart(kLowerLegL, 0.43f, 0.125f, FigurePaint::Trousers),
    LimbPart(kLowerLegR, 0.43f, 0.125f, FigurePaint::Trousers),
    {kFootL, Primitive::Box, {0, -0.015f, 0.05f}, {0.11f, 0.08f, 0.25f}, FigurePaint::Shoes},
    {kFootR, Primitive::Box, {0, -0.015f, 0.05f}, {0.11f, 0.08f, 0.25f}, FigurePaint::Shoes},
};

// Searches depth first, a child before its own descendants, so the first match in that order wins
// when names repeat. The starting object itself is not tested; Bind does that.
SceneObject* FindByName(const Transform& under, std::string_view name) {
  for (Transform* child : under.children()) {
    if (child->object().name == name) return &child->object();
    if (SceneObject* deeper = FindByName(*child, name)) return deeper;
  }
  return nullptr;
}

}  // namespace

const std::array<std::string_view, FigureRig::kBoneCount>& FigureRig::BoneNames() {
  static const std::array<std::string_view, kBoneCount> names = {
      "Hips", "Spine", "Head", "UpperArmL", "LowerArmL", "UpperArmR", "LowerArmR", "UpperLegL",
      "LowerLegL", "UpperLegR", "LowerLegR", "HandL", "HandR", "FootL", "FootR"};
  return names;
}

void FigureRig::Bind(const SceneObject& root) {
  // Set even when bones turn out to be missing, so BoundTo holds afterwards and the warning below
  // is not repeated for each drawn frame. The cast is needed because Ref holds a non-const object;
  // this class only reads through it.
  boundTo_ = const_cast<SceneObject*>(&root);
  std::string missing;
  for (int b = 0; b < kBoneCount; ++b) {
    const std::string_view name = BoneNames()[static_cast<size_t>(b)];
    SceneObject* bone = root.name == name ? const_cast<SceneObject*>(&root) : FindByName(root.transform(), name);
    // Stores null for a missing bone too, so none from the previous skeleton stays behind.
    bones_[static_cast<size_t>(b)] = bone;
    // Names are gathered to give one warning per skeleton, such as "HandL, HandR".
    if (!bone) missing += (missing.empty() ? "" : ", ") + std::string(name);
  }
  if (!missing.empty()) Log::Warning("Figure rig ", root.Path(), " has no bone ", missing, ": drawn without");
}

int FigureRig::boneCount() const {
  int count = 0;
  for (const auto& bone : bones_) count += bone ? 1 : 0;
  return count;
}

void FigureRig::Build(std::vector<FigurePart>& out) const {
  Mat4 world[kBoneCount];
  bool found[kBoneCount];
  for (int b = 0; b < kBoneCount; ++b) {
    const SceneObject* bone = bones_[static_cast<size_t>(b)].Get();
    found[b] = bone != nullptr;
    // Each matrix is read once although parts share bones; the head alone carries five. Entries of
    // missing bones are left unset, so found must be checked before world is used.
    if (found[b]) world[b] = bone->transform().localToWorldMatrix();
  }
  for (const RigPart& part : kParts) {
    if (!found[part.bone]) continue;
    // The scale reaches the mesh first, so centre stays in the bone's own units. In the other
    // order an eye's offset of 0.045 would shrink by its size of 0.035 to about 0.0016, putting
    // both eyes at the middle of the face.
    const Mat4 local = glm::scale(glm::translate(Mat4(1.0f), part.centre), part.size);
    out.push_back({part.shape, world[part.bone] * local, part.paint});
  }
}

}  // namespace engine
