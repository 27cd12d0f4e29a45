/*
 * Reads animation clips from JSON and evaluates their curves. LoadFile parses a file and hands it
 * to FromJson, which reads events and curves through ReadList, settles the length and sorts the
 * events. Each reader returns false with a message, and the callers put the place in front as the
 * error travels up. Evaluate relies on what ReadKeys ensures: times and values of equal count,
 * with times that do not go backwards.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <filesystem>

#include "engine/content/JsonFields.h"
#include "engine/reflect/FieldCodec.h"

namespace engine {
namespace {

using jsonfields::Json;

// Clip keys hold plain values: nothing to resolve.
class NoReferences final : public LoadContext {
 public:
  Object* ResolveReference(std::string_view, const std::function<bool(Object*)>&, std::string& error) override {
    error = "clips cannot refer to objects";
    return nullptr;
  }
  std::shared_ptr<void> ResolveAsset(std::type_index, std::string_view, std::string& error) override {
    error = "clips cannot refer to assets";
    return nullptr;
  }
};

bool IsNumbers(const Json& value, size_t count) {
  return value.is_array() && value.size() == count &&
         std::all_of(value.begin(), value.end(), [](const Json& x) { return x.is_number(); });
}

// The kind of a curve follows the value of its first key.
AnimationCurve::Kind KindOf(const Json& value) {
  if (value.is_boolean()) return AnimationCurve::Kind::Bool;
  if (value.is_number()) return AnimationCurve::Kind::Float;
  if (IsNumbers(value, 2)) return AnimationCurve::Kind::Vec2;
  if (IsNumbers(value, 3)) return AnimationCurve::Kind::Vec3;
  // Whatever is left counts as a colour, text and malformed values included, so that the colour
  // codec in ReadKeyValue accepts or refuses it.
  return AnimationCurve::Kind::Color;
}

// Packs one key into four numbers according to the curve's kind. A value of another kind is an
// error rather than converted, so a number in a bool curve fails.
bool ReadKeyValue(const Json& value, AnimationCurve::Kind kind, Vec4& out, std::string& error) {
  switch (kind) {
    case AnimationCurve::Kind::Bool:
      if (!value.is_boolean()) return error = "expected true or false", false;
      out = Vec4(value.get<bool>() ? 1.0f : 0.0f, 0, 0, 0);
      return true;
    case AnimationCurve::Kind::Float:
      if (!value.is_number()) return error = "expected a number", false;
      out = Vec4(value.get<float>(), 0, 0, 0);
      return true;
    case AnimationCurve::Kind::Vec2:
      if (!IsNumbers(value, 2)) return error = "expected [x, y] like the first key", false;
      out = Vec4(value[0].get<float>(), value[1].get<float>(), 0, 1);
      return true;
    case AnimationCurve::Kind::Vec3:
      if (!IsNumbers(value, 3)) return error = "expected [x, y, z] like the first key", false;
      out = Vec4(value[0].get<float>(), value[1].get<float>(), value[2].get<float>(), 1);
      return true;
    case AnimationCurve::Kind::Color: {
      Color c;
      NoReferences none;
      if (!FieldCodec<Color>::FromJson(value, c, none, error)) return false;
      out = Vec4(c.r, c.g, c.b, c.a);
      return true;
    }
  }
  return false;
}

bool ReadKeys(const Json& keys, AnimationCurve& curve, std::string& error) {
  using Kind = AnimationCurve::Kind;
  if (!keys.is_array() || keys.empty()) return error = "\"keys\" must be a list of [time, value]", false;
  // A malformed first key gives a null value here and so a colour curve; the loop then refuses
  // that key before the kind matters.
  curve.kind = KindOf(keys[0].is_array() && keys[0].size() == 2 ? keys[0][1] : Json());
  for (size_t i = 0; i < keys.size(); ++i) {
    const Json& key = keys[i];
    std::string at = "key " + std::to_string(i) + ": ";
    if (!key.is_array() || key.size() != 2 || !key[0].is_number())
      return error = at + "expected [time, value]", false;
    float t = key[0].get<float>();
    // Equal times pass, which lets two keys at one time make a sudden jump.
    if (!curve.times.empty() && t < curve.times.back()) return error = at + "times must not go backwards", false;
    // [r, g, b] keys read as vectors until a key shows the curve is a colour's.
    if (curve.kind == Kind::Vec3 && (key[1].is_string() || IsNumbers(key[1], 4))) curve.kind = Kind::Color;
    Vec4 v;
    if (!ReadKeyValue(key[1], curve.kind, v, error)) return error = at + error, false;
    curve.times.push_back(t);
    curve.values.push_back(v);
  }
  // Overrides a "step": false in the clip, since Evaluate would otherwise blend 0 and 1 into
  // fractions.
  if (curve.kind == Kind::Bool) curve.step = true;
  return true;
}

bool ReadCurve(const Json& j, AnimationCurve& curve, std::string& error) {
  if (!j.is_object()) return error = "expected an object", false;
  if (!jsonfields::Text(j, "path", curve.path, error) || !jsonfields::Text(j, "component", curve.component, error) ||
      !jsonfields::Text(j, "field", curve.field, error) || !jsonfields::Flag(j, "step", curve.step, error))
    return false;
  if (curve.component.empty() || curve.field.empty()) return error = "needs \"component\" and \"field\"", false;
  auto keys = j.find("keys");
  // Missing keys are passed on as null, which ReadKeys refuses with the same message as an empty
  // list.
  return ReadKeys(keys == j.end() ? Json() : *keys, curve, error);
}

// Having no argument is valid and leaves out untouched. Each one present is checked for its type
// before their number is, so a wrong type is reported ahead of a surplus.
bool ReadArgument(const Json& j, Value& out, std::string& error) {
  int given = 0;
  if (auto it = j.find("int"); it != j.end()) {
    if (!it->is_number_integer()) return error = "\"int\" must be a whole number", false;
    out = Value(it->get<int>());
    ++given;
  }
  if (auto it = j.find("float"); it != j.end()) {
    if (!it->is_number()) return error = "\"float\" must be a number", false;
    out = Value(it->get<float>());
    ++given;
  }
  if (auto it = j.find("string"); it != j.end()) {
    if (!it->is_string()) return error = "\"string\" must be text", false;
    out = Value(it->get<std::string>());
    ++given;
  }
  if (given > 1) return error = "takes one argument: \"int\", \"float\" or \"string\"", false;
  return true;
}

bool ReadEvent(const Json& j, AnimationEvent& event, std::string& error) {
  if (!j.is_object()) return error = "expected an object", false;
  if (!jsonfields::Number(j, "time", event.time, error) || !jsonfields::Text(j, "function", event.function, error) ||
      !ReadArgument(j, event.argument, error))
    return false;
  if (event.function.empty()) return error = "needs a \"function\"", false;
  if (event.time < 0) return error = "\"time\" must not be negative", false;
  return true;
}

template <class Item, class Read>
bool ReadList(const Json& j, const char* key, std::vector<Item>& out, Read read, std::string& error) {
  auto it = j.find(key);
  if (it == j.end()) return true;
  if (!it->is_array()) return error = std::string("\"") + key + "\" must be a list", false;
  for (size_t i = 0; i < it->size(); ++i) {
    Item item;
    if (!read((*it)[i], item, error)) return error = std::string(key) + "[" + std::to_string(i) + "]: " + error, false;
    out.push_back(std::move(item));
  }
  return true;
}

// Without a length the clip lasts until its last key or event.
float NaturalLength(const AnimationClip& clip) {
  float end = 0;
  for (const auto& e : clip.events) end = std::max(end, e.time);
  // Taking the last time needs at least one key, which ReadKeys has made sure of.
  for (const auto& c : clip.curves) end = std::max(end, c.times.back());
  // A clip with a single key at 0 lasts one second, because playback divides by the length and
  // wraps around it.
  return end > 0 ? end : 1.0f;
}

}  // namespace

Vec4 AnimationCurve::Evaluate(float time) const {
  if (times.empty()) return Vec4(0);
  if (time <= times.front()) return values.front();
  if (time >= times.back()) return values.back();
  // The first key after time. The two returns above keep it between 1 and the last index, so prev
  // is valid. With keys at 0, 1, 1 and 2, time 1 gives next = 3 and prev = 2, the later of the two
  // equal keys.
  size_t next = static_cast<size_t>(std::upper_bound(times.begin(), times.end(), time) - times.begin());
  size_t prev = next - 1;
  if (step) return values[prev];
  float span = times[next] - times[prev];
  // Between keys at 1 and 3 holding 10 and 20, time 1.5 gives t = 0.25 and the value 12.5.
  float t = span > 0 ? (time - times[prev]) / span : 1.0f;
  return values[prev] + (values[next] - values[prev]) * t;
}

std::shared_ptr<AnimationClip> AnimationClip::FromJson(const nlohmann::json& j, std::string name,
                                                       std::string& error) {
  if (!j.is_object()) return error = "a clip must be an object", nullptr;
  auto clip = std::make_shared<AnimationClip>();
  // Set before the JSON is read, so that a "name" in the clip can replace it.
  clip->name = std::move(name);
  float length = -1;
  if (!jsonfields::Text(j, "name", clip->name, error) || !jsonfields::Number(j, "length", length, error) ||
      !jsonfields::Flag(j, "loop", clip->loop, error) || !ReadList(j, "events", clip->events, ReadEvent, error) ||
      !ReadList(j, "curves", clip->curves, ReadCurve, error))
    return nullptr;
  if (j.contains("length") && !(length > 0)) return error = "\"length\" must be above 0", nullptr;
  // Has to follow the reading of both lists, since NaturalLength looks through them.
  clip->length = length > 0 ? length : NaturalLength(*clip);
  // The sort is stable so that events at the same time keep their order from the clip.
  std::stable_sort(clip->events.begin(), clip->events.end(),
                   [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
  return clip;
}

std::shared_ptr<AnimationClip> AnimationClip::LoadFile(const std::string& file, std::string& error) {
  auto j = jsonfields::ReadFile(file, error);
  if (!j) return nullptr;
  std::string stem = std::filesystem::path(file).stem().string();
  if (auto dot = stem.find('.'); dot != std::string::npos) stem.resize(dot);  // "daynight.clip" -> "daynight"
  auto clip = FromJson(*j, stem, error);
  if (clip) clip->path_ = jsonfields::ContentPath(file);
  return clip;
}

}  // namespace engine
