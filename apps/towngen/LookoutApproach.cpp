#include "apps/towngen/LookoutApproach.h"

#include <string>

#include "apps/towngen/Nodes.h"
#include "apps/towngen/Plan.h"

namespace towngen {
namespace {

using namespace layout;
using namespace lookout;

const char* const kPathColor = "#c9b38a";
const char* const kSupportColor = "#5d6268";

constexpr double kPathWidth = 3;
constexpr double kPathThickness = 0.1;
constexpr int kSupports = 24;
// Each support's top stays just under the ramp's surface at its lower end.
constexpr double kUnderSurface = 0.05;

// The ramp's surface height above the ground at x.
double SurfaceAt(double x) { return (x - kFootX) * kTop / kRun; }

// Blocks under the ramp, each as high as the ramp's underside at its lower
// end: a solid wall seen from the side, hidden under the ramp from above.
Json Supports() {
  Json supports = Object("Supports");
  const double width = kRun / kSupports;
  for (int k = 0; k < kSupports; ++k) {
    const double x0 = kFootX + k * width;
    const double height = SurfaceAt(x0) - kUnderSurface;
    if (height < 0.3) continue;  // the ramp's own slab reaches the ground here
    std::string name = Numbered("Support", static_cast<size_t>(k));
    Child(supports, SolidBox(name, {x0 + width / 2, kGroundTop + height / 2, kZ}, {width, height, kRampWidth - 0.1},
                             kSupportColor));
  }
  return supports;
}

// A flat strip on the grass, a hand's breadth high: walked over, not climbed.
Json PathPiece(const char* name, const Rect& r) {
  Json piece = Object(name, {r.cx(), kGroundTop + kPathThickness / 2, r.cz()});
  V3 size{r.width(), kPathThickness, r.depth()};
  Add(piece, Box(size, kPathColor));
  Add(piece, BoxCollider(size));
  Add(piece, NavGround(size, kWalkable));
  return piece;
}

}  // namespace

Json LookoutApproach() {
  Json approach = Object("LookoutApproach");
  Child(approach, Supports());
  // From the ring's pavement straight north to a landing in front of the ramp's foot.
  const double pathX = kFootX - 2 - kPathWidth / 2;
  Child(approach, PathPiece("Path", {pathX - kPathWidth / 2, kRingOuter, pathX + kPathWidth / 2, kZ + kRampWidth}));
  Child(approach, PathPiece("Landing", {pathX + kPathWidth / 2, kZ - kRampWidth / 2, kFootX + 0.3, kZ + kRampWidth / 2}));
  return approach;
}

}  // namespace towngen
