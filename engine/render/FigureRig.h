#pragma once
// A figure drawn at the bones of a skeleton: each bone (Hips, Spine, Head, the
// upper and lower arms and legs, hands and feet, found by name under the
// skeleton's root) carries its rigid parts, so whatever turns the bones (the
// animator while the person lives, the ragdoll after) poses the figure. The
// clothed parts share one mesh, so the parts of every figure wearing the same
// texture draw together.
#include <array>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/render/FigurePose.h"

namespace engine {

class SceneObject;

class FigureRig {
 public:
  static constexpr int kBoneCount = 15;
  static const std::array<std::string_view, kBoneCount>& BoneNames();

  /// Finds the bones under `root` (the root itself may be one); a bone that is
  /// missing is logged and drawn without.
  void Bind(const SceneObject& root);
  /// Whether the bones were last looked up under `root`.
  bool BoundTo(const SceneObject* root) const { return root && boundTo_ == root; }
  /// The parts at the bones' present poses, in world space.
  void Build(std::vector<FigurePart>& out) const;
  int boneCount() const;
  /// The root bone, where a fallen body lies; null when missing.
  const SceneObject* hips() const { return bones_[0].Get(); }

 private:
  std::array<Ref<SceneObject>, kBoneCount> bones_;
  Ref<SceneObject> boundTo_;
};

}  // namespace engine
