#pragma once
// What the renderer draws to show the navigation mesh: the polygons with their
// areas, and their edges as line segments (outer edges flagged).
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct NavDebugMesh {
  struct Polygon {
    std::vector<Vec3> vertices;
    int area = 0;
  };
  struct Segment {
    Vec3 a{0};
    Vec3 b{0};
    bool boundary = false;  // the mesh ends here (a wall or a drop)
  };
  std::vector<Polygon> polygons;
  std::vector<Segment> segments;
};

}  // namespace engine
