#pragma once
// How the navigation mesh is baked: Recast's settings in world units. Changing
// any of them rebakes every tile.
#include <cmath>

namespace engine {

enum class NavPartition { Watershed, Monotone, Layers };

struct NavBuildSettings {
  // Voxels.
  float cellSize = 0.3f;    // horizontal, metres
  float cellHeight = 0.1f;  // vertical, metres; floors come out up to this much high
  // The agent the mesh is baked for (walls are kept this far away).
  float agentHeight = 2.0f;
  float agentRadius = 0.5f;
  float agentMaxClimb = 0.5f;  // steps and kerbs up to this height are walkable
  float agentMaxSlope = 45;    // degrees
  // Regions and polygons.
  NavPartition partition = NavPartition::Watershed;
  float regionMinSize = 8;     // cells (side of a square); smaller islands are dropped
  float regionMergeSize = 20;  // cells (side of a square)
  float edgeMaxLength = 12;    // metres
  float edgeMaxError = 1.3f;   // cells
  int vertsPerPoly = 6;
  float detailSampleDistance = 6;  // cells; below 0.9 no detail sampling
  float detailSampleMaxError = 1;  // cell heights
  // Tiles: square, `tileSize` cells a side, laid out from the world origin.
  int tileSize = 128;
  int maxTiles = 1024;  // tiles loaded at once

  /// Side of one tile in metres.
  float TileWorldSize() const { return static_cast<float>(tileSize) * cellSize; }
  /// Cells of neighbouring geometry each tile sees past its edges.
  int BorderCells() const { return static_cast<int>(std::ceil(agentRadius / cellSize)) + 3; }
};

}  // namespace engine
