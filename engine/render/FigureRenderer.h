#pragma once
// A person drawn as a simple figure of solids. With a `rig` (a skeleton whose
// bones the animator turns and the ragdoll throws about), each limb is drawn
// at its bone (FigureRig), clothed in the material's "_MainTex". Without one,
// it is posed by what its animator plays: the current state of each layer is
// read by name (walk, run, dance, duck, fight, aim; anything else stands
// idle), the top layer that names a motion wins, and the figure stands on its
// object's origin facing forward.
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/render/FigurePose.h"
#include "engine/render/FigureRig.h"
#include "engine/render/Renderer.h"

namespace engine {

class FigureRenderer : public Renderer {
  ENGINE_CLASS(FigureRenderer, Renderer)

 public:
  FigureRenderer();

  float height = 1.8f;
  Color skinColor{0.87f, 0.68f, 0.55f, 1};
  Color hairColor{0.22f, 0.14f, 0.08f, 1};
  Color shirtColor{0.2f, 0.4f, 0.75f, 1};
  Color trousersColor{0.22f, 0.22f, 0.28f, 1};
  Color shoeColor{0.1f, 0.1f, 0.1f, 1};
  /// A motion by name ("walk", "dance2", ...) that overrides the animator; empty: the animator's.
  std::string pose;
  /// Each figure gets a skin and hair colour of its own from a small range
  /// instead of skinColor and hairColor, so a crowd is not all alike.
  bool varyLooks = false;
  /// The skeleton the limbs are drawn at (the person's "Rig"); none: posed by name.
  Ref<SceneObject> rig;

  /// What the figure does now (by its animator's state names).
  FigureMotion motion() const;
  Color PaintColor(FigurePaint paint) const;
  /// With a rig, a box about its hips that holds the figure however it lies.
  Bounds bounds() const override;
  /// The hips, when there is a rig.
  const Transform* followedTransform() const override;
  /// The posed parts in world space at game time `time`.
  void BuildParts(float time, std::vector<FigurePart>& out) const;

 protected:
  BoundsKey BoundsStamp(bool stamps) const override;

 private:
  /// The motion's name, for picking among variants ("Dance3" is the third dance).
  std::string_view MotionSource() const;
  /// The rig's bones, looked up again when `rig` changed; null without a rig.
  const FigureRig* Bones() const;

  mutable FigureRig bones_;  // looked up again when `rig` changes
};

}  // namespace engine
