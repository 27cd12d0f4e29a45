/*
 * Turns random draws into a birth point and a direction for the chosen shape. What a shape doesn't
 * set keeps the sample's defaults, the origin and +z.
 */
#include "engine/particles/ParticleShape.h"

#include <cmath>

#include "engine/particles/ParticleRandom.h"

namespace engine {

ParticleShapeSample SampleParticleShape(ParticleShapeType type, float radius, float angle, Vec3 box,
                                        ParticleRandom& random) {
  ParticleShapeSample s;
  switch (type) {
    case ParticleShapeType::None:
      break;
    case ParticleShapeType::Sphere:
      s.direction = random.OnUnitSphere();
      // The cube root fills the volume evenly; a plain random factor would crowd the centre.
      s.position = s.direction * (radius * std::cbrt(random.Value()));
      break;
    case ParticleShapeType::Cone: {
      // The further from the disc's centre, the more the direction leans out.
      Vec2 u = random.InsideUnitCircle();
      // With an angle of 30, a point halfway to the rim leans 15 degrees.
      float lean = glm::length(u) * math::Clamp(angle, 0.0f, 90.0f) * math::kDeg2Rad;
      float azimuth = std::atan2(u.y, u.x);
      s.position = Vec3(u * radius, 0.0f);
      s.direction = {std::sin(lean) * std::cos(azimuth), std::sin(lean) * std::sin(azimuth), std::cos(lean)};
      break;
    }
    case ParticleShapeType::Box:
      s.position = {random.Range(-0.5f, 0.5f) * box.x, random.Range(-0.5f, 0.5f) * box.y,
                    random.Range(-0.5f, 0.5f) * box.z};
      break;
  }
  return s;
}

}  // namespace engine
