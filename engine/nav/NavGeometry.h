#pragma once
// What the navigation mesh is baked from: put one on every piece of walkable
// ground and every obstacle of a scene.
//
// For the tools that build scenes:
// - A NavGeometry is a box of `size` around `center`, in the object's own
//   space; the object's world position, rotation and scale place it.
// - `walkable` true: the top of the box is ground of `area` and the box below
//   it is solid. Make roads, pavements and plain ground this way, each with its
//   area (Walkable 0, Jump 2, Pavement 3, Road 4, or a number up to 15).
//   Pieces may overlap: where they do, the higher top wins, and at equal
//   heights the higher area number. Kerbs up to 0.5 high can be stepped over.
// - `walkable` false (or area NotWalkable): an obstacle such as a building or
//   a wall. Nothing inside it or on it is walkable, and agents keep their
//   radius away from it.
// - Agents choose the areas they walk with their areaMask (bit n = area n).
// - The mesh is baked when the scene is loaded and when pieces are switched on
//   or off; moving a piece later changes nothing until it is switched off and on.
//   Each scene adds its geometry to the tiles it reaches, so a sub-scene's
//   ground joins the town's where they meet.
// - Baked tiles are cached in the data folder (navcache/), so only geometry
//   that changed since the last start is baked again.
//
// In a scene file, a pavement 3 wide and a house on it:
//   {"name": "Pavement", "transform": {"position": [0, -0.35, 0]},
//    "components": [{"type": "NavGeometry", "size": [40, 1, 3], "area": "Pavement"}]},
//   {"name": "House", "transform": {"position": [0, 4.15, 10], "rotation": [0, 30, 0]},
//    "components": [{"type": "NavGeometry", "size": [12, 8, 12], "walkable": false}]}
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/nav/NavArea.h"

namespace engine {

struct NavInputMesh;

enum class NavShape { Box };

template <>
struct EnumNames<NavShape> {
  static constexpr bool defined = true;
  static constexpr const char* names[] = {"Box"};
};

class NavGeometry : public Component {
  ENGINE_CLASS(NavGeometry, Component)

 public:
  NavShape shape = NavShape::Box;
  Vec3 center{0};
  Vec3 size{1};
  NavArea area = NavArea::Walkable;
  bool walkable = true;

  /// Adds this piece, in world space, to a bake input.
  void AppendTo(NavInputMesh& mesh) const;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
