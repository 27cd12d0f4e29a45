#pragma once
// Plain geometry of the town plan, in metres: x east, y up, z north.
namespace towngen {

struct V3 {
  double x = 0, y = 0, z = 0;
};

inline V3 operator+(V3 a, V3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }

/// An axis-aligned rectangle of the ground.
struct Rect {
  double x0 = 0, z0 = 0, x1 = 0, z1 = 0;
  double cx() const { return (x0 + x1) / 2; }
  double cz() const { return (z0 + z1) / 2; }
  double width() const { return x1 - x0; }
  double depth() const { return z1 - z0; }
  Rect Inset(double by) const { return {x0 + by, z0 + by, x1 - by, z1 - by}; }
};

}  // namespace towngen
