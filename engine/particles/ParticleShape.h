#pragma once
// Where a particle is born and which way it starts moving, in the particle
// system's own space (+z is the system's forward).
#include "engine/core/Math.h"
#include "engine/reflect/FieldCodec.h"

namespace engine {

class ParticleRandom;

enum class ParticleShapeType {
  None,    ///< from the system's origin along +z
  Sphere,  ///< from inside a sphere of `radius`, outwards
  Cone,    ///< from a disc of `radius`, spreading up to `angle` degrees about +z
  Box,     ///< from inside a box of `box` size, along +z
};

template <>
struct EnumNames<ParticleShapeType> {
  static constexpr bool defined = true;
  static constexpr const char* names[] = {"None", "Sphere", "Cone", "Box"};
};

struct ParticleShapeSample {
  Vec3 position{0};
  Vec3 direction{0, 0, 1};
};

/// Draws a birth point and a unit direction from the shape.
ParticleShapeSample SampleParticleShape(ParticleShapeType type, float radius, float angle, Vec3 box,
                                        ParticleRandom& random);

}  // namespace engine
