/*
 * Turns the curves of an animator's layers into one value for each controller binding and writes
 * those values to component fields. Apply starts a frame with empty results, folds the layers in
 * from the bottom up through BlendLayer, then writes or restores each field. The four vectors
 * share the binding index: targets_ persists between frames with the found component and its rest
 * value, while result_, from_ and to_ are scratch space. Resolve has to succeed before Read or
 * Write may use a target.
 */
#include "engine/anim/AnimatedFields.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimatedTransform.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/reflect/TypeInfo.h"

namespace engine {
namespace {

using Kind = AnimationCurve::Kind;

// Bools cannot be mixed, so they switch over at the halfway point: t = 0.5 already gives b.
Vec4 Blend(Kind kind, Vec4 a, Vec4 b, float t) {
  if (kind == Kind::Bool) return t >= 0.5f ? b : a;
  return a + (b - a) * t;
}

// The field's registered type decides how [x, y, z] is written.
Value ToValue(Kind kind, const FieldInfo& field, Vec4 v) {
  switch (kind) {
    case Kind::Float: return Value(v.x);
    case Kind::Bool: return Value(v.x >= 0.5f);
    case Kind::Vec2: return Value(Vec2(v.x, v.y));
    case Kind::Vec3:
      if (field.typeName == FieldCodec<Color>::Name()) return Value(Color{v.x, v.y, v.z, 1});
      return Value(Vec3(v.x, v.y, v.z));
    case Kind::Color: return Value(Color{v.x, v.y, v.z, v.w});
  }
  return Value();
}

// Widens a field's value to the four-number form the curves use. Vectors get w = 1, matching how
// clip keys are stored, and a value of none of these types goes through ToFloat, with 0 as the
// starting value.
Vec4 FromValue(const Value& v) {
  if (auto c = v.As<Color>()) return Vec4(c->r, c->g, c->b, c->a);
  if (auto x = v.As<Vec4>()) return *x;
  if (auto x = v.As<Vec3>()) return Vec4(*x, 1);
  if (auto x = v.As<Vec2>()) return Vec4(x->x, x->y, 0, 1);
  float f = 0;
  v.ToFloat(f);
  return Vec4(f, 0, 0, 0);
}

// Matches the class or any of its bases by registered name.
bool IsKind(const Component& c, const std::string& typeName) {
  for (const TypeInfo* t = &c.Type(); t; t = t->Base())
    if (t->Name() == typeName) return true;
  return false;
}

}  // namespace

void AnimatedFields::Reset(const AnimatorController* controller) {
  // Assigning fresh targets also drops the rest values and the reported flags, so missing targets
  // are warned about again.
  targets_.assign(controller ? controller->bindings.size() : 0, Target{});
}

void AnimatedFields::Evaluate(const AnimatorLayer& layer, int state, double time, std::vector<Slot>& out) {
  const AnimatorState& s = layer.states[static_cast<size_t>(state)];
  // A state without a clip leaves its slots unset, which lets the layers below show through.
  if (!s.clip) return;
  double length = s.length();
  // For a clip of length 2, time 5 plays at 1 when looping and holds at 2 when not.
  double at = s.loop() ? std::fmod(std::max(time, 0.0), length) : std::clamp(time, 0.0, length);
  // curveBindings runs parallel to the clip's curves and gives the slot of each in out, which must
  // already have one slot per binding.
  for (size_t i = 0; i < s.clip->curves.size(); ++i)
    out[static_cast<size_t>(s.curveBindings[i])] = {s.clip->curves[i].Evaluate(static_cast<float>(at)), true};
}

void AnimatedFields::Apply(SceneObject& object, const AnimatorController& controller,
                           const std::vector<AnimatorLayerState>& layers) {
  size_t n = controller.bindings.size();
  if (n == 0) return;
  // Just the count is compared, so changing to another controller with as many bindings relies on
  // the caller having called Reset.
  if (targets_.size() != n) Reset(&controller);
  result_.assign(n, Slot{});
  for (size_t li = 0; li < layers.size(); ++li) {
    const AnimatorLayerState& ls = layers[li];
    float w = li == 0 ? 1.0f : std::clamp(ls.weight, 0.0f, 1.0f);  // the base layer always counts in full
    // A layer without weight is skipped altogether, so it does not count as driving its fields and
    // they can go back to rest.
    if (w > 0) BlendLayer(object, controller, controller.layers[li], ls, w);
  }
  for (size_t b = 0; b < n; ++b) {
    Target& t = targets_[b];
    if (result_[b].set) {
      // A slot is set in BlendLayer after Resolve succeeded, so the target has its component and
      // field here.
      Write(controller.bindings[b], t, result_[b].value);
      t.driven = true;
    } else if (t.driven && t.component) {
      Write(controller.bindings[b], t, t.rest);  // let go: back to its own value
      t.driven = false;
    }
  }
}

// Mixes the two states of a cross-fade first, then lays that mix over the result so far by weight.
// With 0 below, states at 10 and 20, a fade at 0.25 and weight 0.5, the fade gives 12.5 and the
// layer 6.25.
void AnimatedFields::BlendLayer(SceneObject& object, const AnimatorController& controller,
                                const AnimatorLayer& layer, const AnimatorLayerState& ls, float weight) {
  size_t n = controller.bindings.size();
  from_.assign(n, Slot{});
  to_.assign(n, Slot{});
  Evaluate(layer, ls.state, ls.time, from_);
  if (ls.inTransition()) Evaluate(layer, ls.next, ls.nextTime, to_);
  float p = ls.fadeProgress();
  for (size_t b = 0; b < n; ++b) {
    if (!from_[b].set && !to_[b].set) continue;
    Target& t = targets_[b];
    if (!Resolve(object, controller.bindings[b], t)) continue;
    // The rest value is read before the first write. Reading it while the field is driven would
    // take the animation's own output for the field's value.
    if (!t.driven && !result_[b].set) t.rest = Read(t);
    Kind kind = controller.bindings[b].kind;
    Vec4 below = result_[b].set ? result_[b].value : t.rest;
    Vec4 a = from_[b].set ? from_[b].value : below;
    // Outside a transition both ends are the same, so the fade progress has no effect.
    Vec4 z = !ls.inTransition() ? a : to_[b].set ? to_[b].value : below;
    result_[b] = {Blend(kind, below, Blend(kind, a, z, p), weight), true};
  }
}

// Finds the component and field once and keeps them in target. A failed search is not kept: it
// runs again at the next blend, so an object added later is picked up.
bool AnimatedFields::Resolve(SceneObject& object, const AnimatorBinding& binding, Target& target) {
  if (target.component && target.field) return true;
  SceneObject* holder = &object;
  if (!binding.path.empty()) {
    Transform* child = object.transform().Find(binding.path);
    holder = child ? &child->object() : nullptr;
  }
  Component* found = nullptr;
  if (holder)
    for (const auto& c : holder->components())
      if (c->Alive() && IsKind(*c, binding.component)) {
        found = c.get();
        break;
      }
  // The transform's adapter holds nothing authored: a skeleton's bones need
  // not each carry one for clips to turn them.
  if (!found && holder && binding.component == AnimatedTransform::StaticType().Name())
    found = holder->AddComponent<AnimatedTransform>();
  const FieldInfo* field = found ? found->Type().FindField(binding.field) : nullptr;
  if (field) {
    // Replacing the whole target clears driven too, so BlendLayer reads a new rest value from the
    // component just found.
    target = Target{found, field};
    if (dynamic_cast<AnimatedTransform*>(found))
      target.direct = binding.field == "localPosition"      ? Direct::Position
                      : binding.field == "localEulerAngles" ? Direct::Angles
                                                            : Direct::None;
    return true;
  }
  if (!target.reported) {
    std::string where = binding.path.empty() ? object.Path() : object.Path() + "/" + binding.path;
    Log::Warning("Animator on ", object.Path(), ": a clip drives ", binding.component, ".", binding.field, " but ",
                 !holder ? "there is no object " + where
                 : !found ? "there is no " + binding.component + " on " + where
                          : binding.component + " has no field " + binding.field);
    target.reported = true;
  }
  return false;
}

Vec4 AnimatedFields::Read(const Target& target) {
  switch (target.direct) {
    case Direct::Position: return Vec4(static_cast<AnimatedTransform&>(*target.component).localPosition(), 1);
    case Direct::Angles: return Vec4(static_cast<AnimatedTransform&>(*target.component).localEulerAngles(), 1);
    case Direct::None: break;
  }
  return FromValue(target.field->get(*target.component));
}

void AnimatedFields::Write(const AnimatorBinding& binding, Target& target, Vec4 value) {
  // The shortcut takes three-number curves; any other kind goes through the field's setter, which
  // can refuse the value with an error.
  if (target.direct != Direct::None && binding.kind == Kind::Vec3) {
    auto& bone = static_cast<AnimatedTransform&>(*target.component);
    if (target.direct == Direct::Position) bone.SetLocalPosition(Vec3(value));
    else bone.SetLocalEulerAngles(Vec3(value));
    return;
  }
  std::string error;
  Value written = ToValue(binding.kind, *target.field, value);
  if (target.field->set(*target.component, written, error) || target.reported) return;
  Log::Warning("Animator: cannot drive ", binding.component, ".", binding.field, ": ", error);
  target.reported = true;
}

}  // namespace engine
