#pragma once
// The developer's view of what the game cannot show: the walkable navigation
// mesh (its edges, walls and drops brighter) and the colliders as wireframes
// (solid green, triggers yellow, the character's capsule cyan), drawn through
// everything. F3 in the window and the console's `debug on|off` switch it.
#include <cstdint>

#include "engine/core/Math.h"
#include "engine/nav/NavDebugMesh.h"

namespace engine {

class DrawList;
class World;

class DebugView {
 public:
  static bool enabled();
  static void SetEnabled(bool on);
  static void Toggle() { SetEnabled(!enabled()); }

  /// Adds the navmesh and the colliders within `reach` of `eye` as lines.
  void Collect(const World& world, Vec3 eye, float reach, DrawList& list);

 private:
  void AddNavMesh(const World& world, Vec3 eye, float reach, DrawList& list);
  static void AddColliders(const World& world, Vec3 eye, float reach, DrawList& list);

  NavDebugMesh nav_;
  int64_t navFrame_ = -1;  // frame the navmesh view was read in
};

}  // namespace engine
