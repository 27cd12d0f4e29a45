/*
 * Draws concrete values from ranges and converts ranges and bursts from dynamic values or JSON.
 * Each reader tries its accepted forms in turn and, when none fits, returns false with a message
 * in `error`. `out` is assigned only after a whole value has been read, so a failed read leaves
 * the caller's setting as it was.
 */
#include "engine/particles/ParticleTypes.h"

#include "engine/particles/ParticleRandom.h"

namespace engine {

// A constant range takes nothing from the generator, so making a setting constant changes which
// random numbers the later draws receive.
float MinMaxFloat::Evaluate(ParticleRandom& random) const {
  return min == max ? min : random.Range(min, max);
}

Color MinMaxColor::Evaluate(ParticleRandom& random) const {
  if (min == max) return min;
  // One `t` serves all four channels, which keeps the result on the straight blend between the two
  // colours: black to white at 0.25 gives an even grey, where separate draws would give random
  // tints.
  float t = random.Value();
  return {math::Lerp(min.r, max.r, t), math::Lerp(min.g, max.g, t), math::Lerp(min.b, max.b, t),
          math::Lerp(min.a, max.a, t)};
}

// ---- MinMaxFloat ----------------------------------------------------------------

bool FieldCodec<MinMaxFloat>::FromValue(const Value& v, MinMaxFloat& out, std::string& error) {
  float f;
  // Bools are turned away before the numeric conversion, so true is an error and not a constant
  // range.
  if (!v.Is<bool>() && v.ToFloat(f)) return out = MinMaxFloat(f), true;
  if (auto r = v.As<Vec2>()) return out = MinMaxFloat(r->x, r->y), true;
  error = "expected a number or min,max, got " + v.KindName();
  return false;
}

bool FieldCodec<MinMaxFloat>::FromJson(const Json& j, MinMaxFloat& out, LoadContext&, std::string& error) {
  float f[2];
  if (codec::JsonNumber(j, f[0])) return out = MinMaxFloat(f[0]), true;
  if (codec::JsonVector(j, f, 2)) return out = MinMaxFloat(f[0], f[1]), true;
  if (j.is_object() && j.contains("min") && j.contains("max") && codec::JsonNumber(j["min"], f[0]) &&
      codec::JsonNumber(j["max"], f[1]))
    return out = MinMaxFloat(f[0], f[1]), true;
  error = "expected a number, [min, max] or {\"min\", \"max\"}, got " + codec::JsonKind(j);
  return false;
}

// ---- MinMaxColor ----------------------------------------------------------------

bool FieldCodec<MinMaxColor>::FromValue(const Value& v, MinMaxColor& out, std::string& error) {
  Color a, b;
  // Only a list of exactly two entries is a range; any other value, lists of other lengths
  // included, goes to the colour codec as a single colour.
  if (auto list = v.As<ValueList>(); list && list->size() == 2) {
    if (!FieldCodec<Color>::FromValue((*list)[0], a, error) || !FieldCodec<Color>::FromValue((*list)[1], b, error))
      return false;
    return out = MinMaxColor(a, b), true;
  }
  if (!FieldCodec<Color>::FromValue(v, a, error)) return false;
  out = MinMaxColor(a);
  return true;
}

bool FieldCodec<MinMaxColor>::FromJson(const Json& j, MinMaxColor& out, LoadContext& context, std::string& error) {
  Color a, b;
  if (j.is_object()) {
    // An object is read as a range and never as a single colour, so both keys are required. The
    // comma expression stores the message, then yields false as the result.
    if (!j.contains("min") || !j.contains("max")) return error = "expected {\"min\": colour, \"max\": colour}", false;
    if (!FieldCodec<Color>::FromJson(j["min"], a, context, error)) return error = "min: " + error, false;
    if (!FieldCodec<Color>::FromJson(j["max"], b, context, error)) return error = "max: " + error, false;
    return out = MinMaxColor(a, b), true;
  }
  if (!FieldCodec<Color>::FromJson(j, a, context, error)) return false;
  out = MinMaxColor(a);
  return true;
}

// ---- ParticleBurst ----------------------------------------------------------------

Value FieldCodec<ParticleBurst>::ToValue(const ParticleBurst& b) {
  // The entries are positional: FromValue reads them back by index and insists on all five, so
  // order and count must change in both places.
  return Value(ValueList{Value(b.time), Value(b.minCount), Value(b.maxCount), Value(b.cycles), Value(b.interval)});
}

bool FieldCodec<ParticleBurst>::FromValue(const Value& v, ParticleBurst& out, std::string& error) {
  auto list = v.As<ValueList>();
  ParticleBurst b;
  if (!list || list->size() != 5 || !(*list)[0].ToFloat(b.time) || !(*list)[1].ToInt(b.minCount) ||
      !(*list)[2].ToInt(b.maxCount) || !(*list)[3].ToInt(b.cycles) || !(*list)[4].ToFloat(b.interval)) {
    error = "expected a burst (time, min, max, cycles, interval), got " + v.KindName();
    return false;
  }
  out = b;
  return true;
}

bool FieldCodec<ParticleBurst>::FromJson(const Json& j, ParticleBurst& out, LoadContext& context,
                                         std::string& error) {
  if (!j.is_object()) return error = "expected a burst {\"time\", \"count\"}, got " + codec::JsonKind(j), false;
  ParticleBurst b;
  // A missing key counts as success and leaves the default from ParticleBurst in place; only a key
  // that is present with a non-number fails.
  auto number = [&](const char* key, float& into) {
    if (!j.contains(key)) return true;
    if (codec::JsonNumber(j[key], into)) return true;
    error = std::string(key) + ": expected a number";
    return false;
  };
  if (!number("time", b.time) || !number("interval", b.interval)) return false;
  if (j.contains("cycles") && !FieldCodec<int>::FromJson(j["cycles"], b.cycles, context, error))
    return error = "cycles: " + error, false;
  if (j.contains("count")) {
    MinMaxFloat count;
    if (!FieldCodec<MinMaxFloat>::FromJson(j["count"], count, context, error)) return error = "count: " + error, false;
    // The count is read as a float range, so 30 gives 30 to 30 and [10, 20] gives 10 to 20. The
    // casts drop fractions: [2.9, 5.5] becomes 2 to 5.
    b.minCount = static_cast<int>(count.min);
    b.maxCount = static_cast<int>(count.max);
  }
  // Runs on the truncated counts and also when "count" was absent, where the defaults pass. [20,
  // 10] is refused here.
  if (b.minCount < 0 || b.maxCount < b.minCount) return error = "count: needs 0 <= min <= max", false;
  out = b;
  return true;
}

}  // namespace engine
