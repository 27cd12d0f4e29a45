/*
 * Converts the four draw distances to and from console values and reads them from content JSON.
 * Both readers fill a local copy and assign it only at the end, so failed input leaves the target
 * unchanged.
 */
#include "game/population/CustomCulling.h"

namespace engine {

using game::CustomCulling;

namespace {
// The order here must match kKeys and the list built by ToValue, and i must lie within 0 to 3.
int* Slots(CustomCulling& c, int i) {
  int* slots[] = {&c.all, &c.lowest, &c.medium, &c.high};
  return slots[i];
}
constexpr const char* kKeys[] = {"all", "lowest", "medium", "high"};
}  // namespace

Value FieldCodec<CustomCulling>::ToValue(const CustomCulling& c) {
  return Value(ValueList{Value(c.all), Value(c.lowest), Value(c.medium), Value(c.high)});
}

bool FieldCodec<CustomCulling>::FromValue(const Value& v, CustomCulling& out, std::string& error) {
  auto list = v.As<ValueList>();
  CustomCulling c;
  bool ok = list && list->size() == 4;
  // A list of the wrong length skips the loop, and the first bad element ends it.
  for (int i = 0; ok && i < 4; ++i) ok = FieldCodec<int>::FromValue((*list)[static_cast<size_t>(i)], *Slots(c, i), error);
  if (!ok) return error = "expected draw distances (all, lowest, medium, high), got " + v.KindName(), false;
  out = c;
  return true;
}

bool FieldCodec<CustomCulling>::FromJson(const Json& j, CustomCulling& out, LoadContext& context, std::string& error) {
  if (!j.is_object())
    return error = "expected draw distances {\"all\", \"lowest\", \"medium\", \"high\"}, got " + codec::JsonKind(j), false;
  CustomCulling c;
  // Absent keys stay 0: {"all": 300} gives 300, 0, 0, 0.
  for (int i = 0; i < 4; ++i)
    if (j.contains(kKeys[i]) && !FieldCodec<int>::FromJson(j[kKeys[i]], *Slots(c, i), context, error))
      return error = std::string(kKeys[i]) + ": " + error, false;
  out = c;
  return true;
}

}  // namespace engine
