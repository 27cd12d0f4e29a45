#pragma once
// What one frame of the 3D scene consists of, as plain data the scene
// renderer draws: solid items (a mesh with a model matrix and material
// colours), camera-facing particle billboards and debug lines. Whoever walks
// the scene (renderers, particle systems, the debug view) fills it each frame.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

/// A mesh known to the scene renderer; the primitives come first, in the
/// order of `Primitive` (so `MeshId(Primitive::Box)` is the box).
using MeshId = int;
/// A GL texture name (GlTexture::Id); 0 for none.
using TextureId = unsigned;

struct DrawItem {
  MeshId mesh = 0;
  Mat4 model{1.0f};
  Color color{1, 1, 1, 1};     ///< multiplies the texture; alpha < 1 draws see-through
  Color emission{0, 0, 0, 0};  ///< added after lighting (lamps, signs, muzzle flash); alpha unused
  TextureId texture = 0;
  /// Outside the view: not drawn, but it throws its shadow into the view.
  bool shadowOnly = false;
};

struct Billboard {
  Vec3 position{0.0f};
  float size = 1.0f;  ///< width and height in world units
  Color color{1, 1, 1, 1};
};

struct DebugLine {
  Vec3 from{0.0f};
  Vec3 to{0.0f};
  Color color{1, 1, 1, 1};
};

class DrawList {
 public:
  void Add(const DrawItem& item) { items_.push_back(item); }
  void AddBillboard(const Billboard& billboard) { billboards_.push_back(billboard); }
  void AddLine(Vec3 from, Vec3 to, Color color) { lines_.push_back({from, to, color}); }
  /// The twelve edges of a box of the given centre, half size and rotation (colliders).
  void AddWireBox(Vec3 centre, Vec3 halfExtents, Quat rotation, Color color);
  /// Three circles of a sphere (sphere colliders, trigger ranges).
  void AddWireSphere(Vec3 centre, float radius, Color color, int segments = 24);
  /// Forgets everything, keeping the memory for the next frame.
  void Clear();

  const std::vector<DrawItem>& Items() const { return items_; }
  const std::vector<Billboard>& Billboards() const { return billboards_; }
  const std::vector<DebugLine>& Lines() const { return lines_; }

  /// Debug lines ignore depth and show through walls.
  bool linesOnTop = false;

 private:
  std::vector<DrawItem> items_;
  std::vector<Billboard> billboards_;
  std::vector<DebugLine> lines_;
};

}  // namespace engine
