/*
 * Translates a spinner to and from the console's three-part list and reads it from JSON content.
 * Both readers fill a local spinner and copy it out only once every part has been accepted, so a
 * failed read leaves the caller's value untouched.
 */
#include "game/fx/Spinner.h"

#include "engine/core/SceneObject.h"

namespace engine {

using game::Spinner;
using ObjectCodec = FieldCodec<Ref<SceneObject>>;

Value FieldCodec<Spinner>::ToValue(const Spinner& s) {
  return Value(ValueList{ObjectCodec::ToValue(s.obj), Value(s.axis), Value(s.speed)});
}

bool FieldCodec<Spinner>::FromValue(const Value& v, Spinner& out, std::string& error) {
  auto list = v.As<ValueList>();
  Spinner s;
  // The size is tested before the elements are indexed; the list must hold exactly three.
  if (!list || list->size() != 3 || !ObjectCodec::FromValue((*list)[0], s.obj, error) ||
      !FieldCodec<Vec3>::FromValue((*list)[1], s.axis, error) || !(*list)[2].ToFloat(s.speed)) {
    error = "expected a spinner (object, axis, speed), got " + v.KindName();
    return false;
  }
  out = s;
  return true;
}

bool FieldCodec<Spinner>::FromJson(const Json& j, Spinner& out, LoadContext& context, std::string& error) {
  if (!j.is_object()) return error = "expected a spinner {\"obj\", \"axis\", \"speed\"}, got " + codec::JsonKind(j), false;
  // Keys left out keep the defaults, so {"speed": 90} turns about (0, 1, 0) and has no object.
  Spinner s;
  if (j.contains("obj") && !ObjectCodec::FromJson(j["obj"], s.obj, context, error)) return error = "obj: " + error, false;
  if (j.contains("axis") && !FieldCodec<Vec3>::FromJson(j["axis"], s.axis, context, error))
    return error = "axis: " + error, false;
  if (j.contains("speed") && !FieldCodec<float>::FromJson(j["speed"], s.speed, context, error))
    return error = "speed: " + error, false;
  out = s;
  return true;
}

}  // namespace engine
