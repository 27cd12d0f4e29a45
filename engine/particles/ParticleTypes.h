#pragma once
// Plain records of particle systems: values drawn per particle from a range,
// emission bursts, and one live particle.
#include <string>

#include "engine/core/Math.h"
#include "engine/reflect/FieldCodec.h"

namespace engine {

class ParticleRandom;

/// A number that is constant (min == max) or drawn uniformly between two bounds.
struct MinMaxFloat {
  float min = 0, max = 0;
  MinMaxFloat() = default;
  MinMaxFloat(float constant) : min(constant), max(constant) {}
  MinMaxFloat(float lo, float hi) : min(lo), max(hi) {}
  float Evaluate(ParticleRandom& random) const;
  friend bool operator==(const MinMaxFloat&, const MinMaxFloat&) = default;
};

/// A colour that is constant or a random blend between two colours.
struct MinMaxColor {
  Color min, max;
  MinMaxColor() = default;
  MinMaxColor(Color constant) : min(constant), max(constant) {}
  MinMaxColor(Color a, Color b) : min(a), max(b) {}
  Color Evaluate(ParticleRandom& random) const;
  friend bool operator==(const MinMaxColor&, const MinMaxColor&) = default;
};

/// A number of particles emitted at once, `time` seconds into each cycle, and
/// again every `interval` seconds for `cycles` times (0: until the cycle ends).
struct ParticleBurst {
  float time = 0;
  int minCount = 30;
  int maxCount = 30;
  int cycles = 1;
  float interval = 0.01f;
  friend bool operator==(const ParticleBurst&, const ParticleBurst&) = default;
};

/// One live particle. Position and velocity are in the system's simulation space.
struct Particle {
  Vec3 position{0};
  Vec3 velocity{0};
  Color color;
  float size = 1;
  float age = 0;
  float lifetime = 1;
  /// 0 when born, 1 when it dies.
  float NormalizedAge() const { return lifetime > 0 ? age / lifetime : 1; }
};

// Content writes a range as a number, [min, max] or {"min": a, "max": b}.
template <>
struct FieldCodec<MinMaxFloat> {
  static std::string Name() { return "MinMaxFloat"; }
  static Value ToValue(const MinMaxFloat& v) { return Value(Vec2(v.min, v.max)); }
  static bool FromValue(const Value& v, MinMaxFloat& out, std::string& error);
  static bool FromJson(const Json& j, MinMaxFloat& out, LoadContext& context, std::string& error);
};

// A colour, or {"min": colour, "max": colour}.
template <>
struct FieldCodec<MinMaxColor> {
  static std::string Name() { return "MinMaxColor"; }
  static Value ToValue(const MinMaxColor& v) { return Value(ValueList{Value(v.min), Value(v.max)}); }
  static bool FromValue(const Value& v, MinMaxColor& out, std::string& error);
  static bool FromJson(const Json& j, MinMaxColor& out, LoadContext& context, std::string& error);
};

// {"time": 0, "count": 30 or [min, max], "cycles": 1, "interval": 0.01}.
template <>
struct FieldCodec<ParticleBurst> {
  static std::string Name() { return "ParticleBurst"; }
  static Value ToValue(const ParticleBurst& b);
  static bool FromValue(const Value& v, ParticleBurst& out, std::string& error);
  static bool FromJson(const Json& j, ParticleBurst& out, LoadContext& context, std::string& error);
};

}  // namespace engine
