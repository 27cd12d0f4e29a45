#pragma once
// A person drawn as a simple figure of solids, posed by what its animator
// plays: the current state of each layer is read by name (walk, run, dance,
// duck, fight, aim; anything else stands idle), the top layer that names a
// motion wins. The figure stands on its object's origin facing forward.
#include <string>
#include <vector>

#include "engine/render/FigurePose.h"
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

  /// What the figure does now.
  FigureMotion motion() const;
  Color PaintColor(FigurePaint paint) const;
  /// The posed parts in world space at game time `time`.
  void BuildParts(float time, std::vector<FigurePart>& out) const;

 private:
  /// The motion's name, for picking among variants ("Dance3" is the third dance).
  std::string_view MotionSource() const;
};

}  // namespace engine
