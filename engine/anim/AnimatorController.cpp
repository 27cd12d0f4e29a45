/*
 * Reads a controller from JSON and turns the names in it into indices, so that playback needs no
 * lookup by text. FromJson takes the parameters first, then each layer with its states before its
 * transitions, and last links the clips' curves to a shared list of driven fields; each stage
 * looks up what an earlier one stored. The readers report a problem by returning false with
 * `error` set, and ForEach puts the list position in front as the failure passes up. A controller
 * is returned only when every stage has succeeded.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>
#include <sstream>

#include "engine/content/JsonFields.h"
#include "engine/content/Assets.h"

namespace engine {
namespace {

using jsonfields::Json;
using Mode = AnimatorCondition::Mode;

// Controllers and clips are assets: content names them by path.
[[maybe_unused]] const bool registered = [] {
  // Runs while static objects are initialised; the bool exists only so that the lambda has
  // something to initialise.
  Assets::Register<AnimationClip>("animation clip", &AnimationClip::LoadFile);
  Assets::Register<AnimatorController>("animator controller", &AnimatorController::LoadFile);
  return true;
}();

std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

// Names match exactly, capitals included; `out` is left alone when none does.
bool ReadParameterType(const std::string& text, AnimatorParameterType& out) {
  static const std::pair<const char*, AnimatorParameterType> names[] = {
      {"float", AnimatorParameterType::Float},
      {"int", AnimatorParameterType::Int},
      {"bool", AnimatorParameterType::Bool},
      {"trigger", AnimatorParameterType::Trigger}};
  for (const auto& [name, type] : names)
    if (text == name) return out = type, true;
  return false;
}

bool ReadParameter(const Json& j, AnimatorParameter& p, std::string& error) {
  if (!j.is_object()) return error = "expected an object", false;
  std::string type = "float";
  if (!jsonfields::Text(j, "name", p.name, error) || !jsonfields::Text(j, "type", type, error)) return false;
  if (p.name.empty()) return error = "needs a \"name\"", false;
  if (!ReadParameterType(type, p.type)) return error = "unknown type " + Quoted(type), false;
  auto def = j.find("default");
  if (def == j.end()) return true;
  // Every default is stored as a float whatever the declared type: true becomes 1, false 0, and an
  // int 3 becomes 3.0.
  if (def->is_boolean()) return p.defaultValue = def->get<bool>() ? 1.0f : 0.0f, true;
  if (!def->is_number()) return error = "\"default\" must be a number or true/false", false;
  p.defaultValue = def->get<float>();
  return true;
}

// Equality is offered to ints alone, since a float that is computed or damped may never land
// exactly on the number; "walk == 1" on a float is therefore rejected at load.
bool ReadMode(const std::string& op, AnimatorParameterType type, Mode& mode) {
  bool whole = type == AnimatorParameterType::Int;
  if (op == ">") return mode = Mode::Greater, true;
  if (op == "<") return mode = Mode::Less, true;
  if (op == "==" && whole) return mode = Mode::Equals, true;
  if (op == "!=" && whole) return mode = Mode::NotEqual, true;
  return false;
}

// "Shoot", "!Aim", "style == 2", "walk > 0.5".
bool ReadCondition(const AnimatorController& c, const std::string& text, AnimatorCondition& out, std::string& error) {
  // Words are split at white space only, so the spaces round an operator are required: "walk>0.5"
  // is read as one name and fails as an unknown parameter. `rest` catches a fourth word, which
  // makes the condition invalid.
  std::istringstream in(text);
  std::string name, op, number, rest;
  in >> name >> op >> number >> rest;
  bool negated = !name.empty() && name[0] == '!';
  if (negated) name.erase(0, 1);
  // Searches the parameters read so far, which is why they must all be in the controller before
  // any layer is read.
  out.parameter = c.FindParameter(name);
  if (out.parameter < 0) return error = "no parameter named " + Quoted(name), false;
  AnimatorParameterType type = c.parameters[static_cast<size_t>(out.parameter)].type;
  bool flag = type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
  if (op.empty()) {
    // A lone name suits bools and triggers only, and "!" bools only: a transition cannot wait for
    // a trigger to be unset.
    if (!flag || (negated && type == AnimatorParameterType::Trigger))
      return error = Quoted(text) + " needs a comparison for this parameter", false;
    out.mode = negated ? Mode::IfNot : Mode::If;
    return true;
  }
  // A comparison with its number left out, such as "style ==", gets past this test; stof then
  // throws on the empty text and the handler below reports it.
  if (negated || flag || !rest.empty() || !ReadMode(op, type, out.mode))
    return error = Quoted(text) + " is not a comparison this parameter allows", false;
  try {
    size_t used = 0;
    out.threshold = std::stof(number, &used);
    // stof stops quietly at the first character it cannot use: for "2x" it returns 2 with `used`
    // at 1, short of the size 2. Throwing here sends that down the same path as text that is no
    // number or is out of range.
    if (used != number.size()) throw std::invalid_argument(number);
  } catch (const std::exception&) {
    return error = Quoted(text) + " does not end in a number", false;
  }
  return true;
}

// Turns a state's name into its index in the layer. "*" gives -1, the mark for any state, but only
// where `anyAllowed`; a destination has to be one real state.
bool ReadStateRef(const AnimatorLayer& layer, const Json& j, const char* key, bool anyAllowed, int& out,
                  std::string& error) {
  std::string name;
  if (!jsonfields::Text(j, key, name, error)) return false;
  if (anyAllowed && name == "*") return out = -1, true;
  out = layer.FindState(name);
  if (out < 0) return error = Quoted(key) + ": no state named " + Quoted(name), false;
  return true;
}

// A missing "when" is accepted and leaves the list empty; ReadTransition decides whether that is
// enough.
bool ReadConditions(const AnimatorController& c, const Json& j, AnimatorTransition& t, std::string& error) {
  auto when = j.find("when");
  if (when == j.end()) return true;
  if (!when->is_array()) return error = "\"when\" must be a list of conditions", false;
  for (const Json& item : *when) {
    if (!item.is_string()) return error = "each condition must be text", false;
    AnimatorCondition condition;
    if (!ReadCondition(c, item.get<std::string>(), condition, error)) return false;
    t.conditions.push_back(condition);
  }
  return true;
}

bool ReadTransition(const AnimatorController& c, const AnimatorLayer& layer, const Json& j, AnimatorTransition& t,
                    std::string& error) {
  if (!j.is_object()) return error = "expected an object", false;
  if (!ReadStateRef(layer, j, "from", true, t.from, error) || !ReadStateRef(layer, j, "to", false, t.to, error) ||
      !ReadConditions(c, j, t, error) || !jsonfields::Number(j, "exitTime", t.exitTime, error) ||
      !jsonfields::Number(j, "duration", t.duration, error) || !jsonfields::Number(j, "offset", t.offset, error) ||
      !jsonfields::Flag(j, "canTransitionToSelf", t.canTransitionToSelf, error))
    return false;
  // An empty condition list counts as holding, so with no exit time either the transition would
  // fire as soon as its source state was playing.
  if (t.conditions.empty() && t.exitTime < 0)
    return error = "needs a condition (\"when\") or an \"exitTime\"", false;
  if (t.duration < 0) return error = "\"duration\" must not be negative", false;
  return true;
}

// A missing or null clip is valid and leaves the pointer null. An inline clip is built here and
// handed the state's name; a path goes through the asset registry instead.
bool ReadClip(const Json& j, AnimatorState& s, std::string& error) {
  auto clip = j.find("clip");
  if (clip == j.end() || clip->is_null()) return true;
  if (clip->is_object()) {
    s.clip = AnimationClip::FromJson(*clip, s.name, error);
    return s.clip != nullptr;
  }
  if (!clip->is_string()) return error = "\"clip\" must be a content path or a clip", false;
  // The cast is unchecked and relies on the registry returning the type that the typeid asks for,
  // so the two must be changed together.
  s.clip = std::static_pointer_cast<AnimationClip>(
      Assets::Find(typeid(AnimationClip), clip->get<std::string>(), error));
  return s.clip != nullptr;
}

bool ReadState(const Json& j, AnimatorState& s, std::string& error) {
  if (!j.is_object()) return error = "expected an object", false;
  if (!jsonfields::Text(j, "name", s.name, error) || !jsonfields::Number(j, "speed", s.speed, error)) return false;
  if (s.name.empty()) return error = "needs a \"name\"", false;
  return ReadClip(j, s, error);
}

// Calls `read` on each element in order and stops at the first failure. A missing key counts as an
// empty list. As `read` may itself use ForEach, prefixes build up from the inside out, giving for
// example: layers[0]: states[2]: needs a "name".
template <class Read>
bool ForEach(const Json& j, const char* key, Read read, std::string& error) {
  auto it = j.find(key);
  if (it == j.end()) return true;
  if (!it->is_array()) return error = Quoted(key) + " must be a list", false;
  for (size_t i = 0; i < it->size(); ++i)
    if (!read((*it)[i], error)) return error = std::string(key) + "[" + std::to_string(i) + "]: " + error, false;
  return true;
}

bool ReadStates(const Json& j, AnimatorLayer& layer, std::string& error) {
  auto add = [&](const Json& item, std::string& e) {
    AnimatorState s;
    if (!ReadState(item, s, e)) return false;
    // FindState returns the first match, so a second state of the same name could never be reached
    // by name.
    if (layer.FindState(s.name) >= 0) return e = "a second state named " + Quoted(s.name), false;
    layer.states.push_back(std::move(s));
    return true;
  };
  if (!ForEach(j, "states", add, error)) return false;
  if (layer.states.empty()) return error = "needs at least one state", false;
  std::string def;
  if (!jsonfields::Text(j, "default", def, error)) return false;
  // Without a "default" the first state listed is used; the check above guarantees that index 0
  // exists.
  layer.defaultState = def.empty() ? 0 : layer.FindState(def);
  if (layer.defaultState < 0) return error = "\"default\": no state named " + Quoted(def), false;
  return true;
}

// States come before transitions because "from" and "to" are resolved against the states already
// in `layer`.
bool ReadLayer(const AnimatorController& c, const Json& j, AnimatorLayer& layer, std::string& error) {
  if (!j.is_object()) return error = "expected an object", false;
  if (!jsonfields::Text(j, "name", layer.name, error) || !jsonfields::Number(j, "weight", layer.weight, error) ||
      !ReadStates(j, layer, error))
    return false;
  return ForEach(
      j, "transitions",
      [&](const Json& item, std::string& e) {
        AnimatorTransition t;
        if (!ReadTransition(c, layer, item, t, e)) return false;
        layer.transitions.push_back(std::move(t));
        return true;
      },
      error);
}

// Clips that drive one field must agree on its kind of value; [r, g, b] keys
// and colour keys agree, as colours.
bool MergeKinds(AnimationCurve::Kind& binding, AnimationCurve::Kind curve) {
  using Kind = AnimationCurve::Kind;
  if (binding == curve) return true;
  auto colourish = [](Kind k) { return k == Kind::Vec3 || k == Kind::Color; };
  if (!colourish(binding) || !colourish(curve)) return false;
  // Once a colour has been seen the binding stays a colour, whichever clip came first: Vec3 then
  // Color and Color then Vec3 both end as Color. Two Vec3 curves returned earlier and stay Vec3.
  binding = Kind::Color;
  return true;
}

// Gives every curve of every state the index of the field it drives.
bool BindCurves(AnimatorController& c, std::string& error) {
  // Bindings are shared by all layers, so clips that drive the same field get the same index. If
  // one clip drives x and y and the next y and z, the bindings are x, y, z and the clips get [0,
  // 1] and [1, 2].
  for (auto& layer : c.layers) {
    for (auto& state : layer.states) {
      if (!state.clip) continue;
      for (const auto& curve : state.clip->curves) {
        auto same = [&](const AnimatorBinding& b) {
          return b.path == curve.path && b.component == curve.component && b.field == curve.field;
        };
        auto it = std::find_if(c.bindings.begin(), c.bindings.end(), same);
        if (it == c.bindings.end()) {
          c.bindings.push_back({curve.path, curve.component, curve.field, curve.kind});
          // push_back may move the vector's storage, which would leave the old iterator dangling,
          // so it is taken afresh.
          it = c.bindings.end() - 1;
        } else if (!MergeKinds(it->kind, curve.kind)) {
          return error = "clip " + Quoted(state.clip->name) + " drives " + curve.component + "." + curve.field +
                         " with values of another kind than other clips do",
                 false;
        }
        // Added in curve order, once per curve, so that curveBindings[i] belongs to curves[i].
        state.curveBindings.push_back(static_cast<int>(it - c.bindings.begin()));
      }
    }
  }
  return true;
}

}  // namespace

// Transitions and `defaultState` keep the index found here, so reordering or removing states after
// loading would make them point at the wrong ones.
int AnimatorLayer::FindState(std::string_view stateName) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == stateName) return static_cast<int>(i);
  return -1;
}

int AnimatorController::FindParameter(std::string_view name) const {
  for (size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].name == name) return static_cast<int>(i);
  return -1;
}

int AnimatorController::FindLayer(std::string_view name) const {
  for (size_t i = 0; i < layers.size(); ++i)
    if (layers[i].name == name) return static_cast<int>(i);
  return -1;
}

// Builds into a fresh controller that is dropped on failure, so callers never receive a half-read
// one. Duplicate parameter names are refused because conditions and lookups by name would only
// find the first.
std::shared_ptr<AnimatorController> AnimatorController::FromJson(const nlohmann::json& j, std::string& error) {
  if (!j.is_object()) return error = "a controller must be an object", nullptr;
  auto c = std::make_shared<AnimatorController>();
  auto addParameter = [&](const Json& item, std::string& e) {
    AnimatorParameter p;
    if (!ReadParameter(item, p, e)) return false;
    if (c->FindParameter(p.name) >= 0) return e = "a second parameter named " + Quoted(p.name), false;
    c->parameters.push_back(std::move(p));
    return true;
  };
  auto addLayer = [&](const Json& item, std::string& e) {
    AnimatorLayer layer;
    if (!ReadLayer(*c, item, layer, e)) return false;
    c->layers.push_back(std::move(layer));
    return true;
  };
  // The || keeps the order: layers are read only once the parameters have been, as their
  // conditions store parameter indices.
  if (!ForEach(j, "parameters", addParameter, error) || !ForEach(j, "layers", addLayer, error)) return nullptr;
  if (c->layers.empty()) return error = "needs at least one layer", nullptr;
  // Has to wait for all layers, since a kind conflict can lie between clips of different layers.
  if (!BindCurves(*c, error)) return nullptr;
  return c;
}

// The path is set only here, so a controller made directly with FromJson has an empty path().
std::shared_ptr<AnimatorController> AnimatorController::LoadFile(const std::string& file, std::string& error) {
  auto j = jsonfields::ReadFile(file, error);
  if (!j) return nullptr;
  auto c = FromJson(*j, error);
  if (c) c->path_ = jsonfields::ContentPath(file);
  return c;
}

}  // namespace engine
