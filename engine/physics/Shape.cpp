/*
 * Answers containment, distance, bounds and volume questions about placed shapes by direct
 * geometry, and builds the matching Bullet shapes. Point tests first bring the point into the
 * shape's frame, where a box is axis-aligned and a capsule is a segment with a radius.
 * PlacedShape::position is already the shape's centre, so desc.offset is not added here.
 */
#include "engine/physics/Shape.h"

#include <algorithm>

#include "engine/physics/BulletMath.h"

namespace engine {
namespace {

// The end points of a capsule's straight part, in its own frame.
Vec3 CapsuleAxis(const ShapeDesc& d) {
  Vec3 a(0);
  a[d.axis] = d.halfLength;
  return a;
}

Vec3 ClosestOnSegment(Vec3 a, Vec3 b, Vec3 p) {
  Vec3 ab = b - a;
  float len2 = glm::dot(ab, ab);
  // The clamp stops at the end points, and a segment of no length (a capsule without a straight
  // part) yields a instead of dividing by zero.
  float t = len2 > 0 ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
  return a + ab * t;
}

}  // namespace

// Points exactly on the surface count as inside.
bool PlacedShape::Contains(Vec3 point) const {
  Vec3 local = glm::inverse(rotation) * (point - position);
  switch (desc.kind) {
    case ShapeKind::Box: {
      Vec3 d = glm::abs(local);
      return d.x <= desc.halfExtents.x && d.y <= desc.halfExtents.y && d.z <= desc.halfExtents.z;
    }
    case ShapeKind::Sphere:
      return glm::dot(local, local) <= desc.radius * desc.radius;
    case ShapeKind::Capsule: {
      Vec3 a = CapsuleAxis(desc);
      Vec3 c = ClosestOnSegment(-a, a, local);
      return glm::dot(local - c, local - c) <= desc.radius * desc.radius;
    }
  }
  return false;
}

Vec3 PlacedShape::ClosestPoint(Vec3 point) const {
  Vec3 local = glm::inverse(rotation) * (point - position);
  // Stays as it is when the point lies inside a sphere or capsule.
  Vec3 nearest = local;
  switch (desc.kind) {
    case ShapeKind::Box:
      nearest = glm::clamp(local, -desc.halfExtents, desc.halfExtents);
      break;
    case ShapeKind::Sphere: {
      float len = glm::length(local);
      // Being farther out than the radius also means len is above zero, so the division holds.
      if (len > desc.radius) nearest = local * (desc.radius / len);
      break;
    }
    case ShapeKind::Capsule: {
      Vec3 a = CapsuleAxis(desc);
      Vec3 c = ClosestOnSegment(-a, a, local);
      Vec3 off = local - c;
      float len = glm::length(off);
      if (len > desc.radius) nearest = c + off * (desc.radius / len);
      break;
    }
  }
  return position + rotation * nearest;
}

// Touching counts as overlap, and so does a centre inside the shape, where the distance is zero.
bool PlacedShape::OverlapsSphere(Vec3 centre, float r) const {
  Vec3 d = ClosestPoint(centre) - centre;
  return glm::dot(d, d) <= r * r;
}

Bounds PlacedShape::WorldBounds() const {
  Vec3 half(0);
  switch (desc.kind) {
    case ShapeKind::Box: {
      glm::mat3 m = glm::mat3_cast(rotation);
      // Sums the reach of each rotated box axis: half extents (2, 1, 1) turned 90 degrees about z
      // give (1, 2, 1).
      for (int i = 0; i < 3; ++i) half += glm::abs(m[i]) * desc.halfExtents[i];
      break;
    }
    case ShapeKind::Sphere:
      half = Vec3(desc.radius);
      break;
    case ShapeKind::Capsule:
      // The caps reach one radius past the segment's ends in every direction, whatever the
      // rotation.
      half = glm::abs(rotation * CapsuleAxis(desc)) + Vec3(desc.radius);
      break;
  }
  return {position, half};
}

float PlacedShape::Volume() const {
  constexpr float kSphere = 4.0f / 3.0f * math::kPi;
  switch (desc.kind) {
    case ShapeKind::Box:
      return 8 * desc.halfExtents.x * desc.halfExtents.y * desc.halfExtents.z;
    case ShapeKind::Sphere:
      return kSphere * desc.radius * desc.radius * desc.radius;
    case ShapeKind::Capsule:
      // The two caps make one whole sphere, and the straight part is a cylinder of height 2 *
      // halfLength.
      return kSphere * desc.radius * desc.radius * desc.radius +
             math::kPi * desc.radius * desc.radius * 2 * desc.halfLength;
  }
  return 0;
}

std::unique_ptr<btCollisionShape> MakeBulletShape(const ShapeDesc& d) {
  // Bullet's box keeps its margin inside the box and thins it for thin boxes.
  constexpr float kMinSize = 1e-4f;
  switch (d.kind) {
    case ShapeKind::Box:
      return std::make_unique<btBoxShape>(bt::ToBt(glm::max(d.halfExtents, Vec3(kMinSize))));
    case ShapeKind::Sphere:
      return std::make_unique<btSphereShape>(std::max(d.radius, kMinSize));
    case ShapeKind::Capsule: {
      float r = std::max(d.radius, kMinSize);
      // Bullet's capsule height is the straight part alone, without the caps.
      float h = 2 * d.halfLength;
      if (d.axis == 0) return std::make_unique<btCapsuleShapeX>(r, h);
      if (d.axis == 2) return std::make_unique<btCapsuleShapeZ>(r, h);
      return std::make_unique<btCapsuleShape>(r, h);
    }
  }
  return nullptr;
}

}  // namespace engine
