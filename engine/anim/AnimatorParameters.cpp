/*
 * Keeps an animator's parameter values, all as floats, in the same order as the controller's
 * parameter list, so the indices stored in conditions address them directly. Reset must run
 * whenever the controller changes, to refill the values. Layer playback asks Holds whether a
 * transition may fire and then calls ConsumeTriggers for the one it takes.
 */
#include "engine/anim/AnimatorParameters.h"

#include <cmath>

#include "engine/core/Log.h"

namespace engine {
namespace {

const char* TypeName(AnimatorParameterType type) {
  switch (type) {
    case AnimatorParameterType::Float: return "float";
    case AnimatorParameterType::Int: return "int";
    case AnimatorParameterType::Bool: return "bool";
    case AnimatorParameterType::Trigger: return "trigger";
  }
  return "?";
}

}  // namespace

// A null controller leaves no values, and Find then returns -1 without a warning.
void AnimatorParameters::Reset(const AnimatorController* controller) {
  controller_ = controller;
  values_.clear();
  if (controller)
    for (const auto& p : controller->parameters) values_.push_back(p.defaultValue);
  velocities_.assign(values_.size(), 0.0f);
}

int AnimatorParameters::Find(std::string_view name, AnimatorParameterType type, const std::string& owner) {
  if (!controller_) return -1;
  int index = controller_->FindParameter(name);
  if (index >= 0) {
    AnimatorParameterType has = controller_->parameters[static_cast<size_t>(index)].type;
    // A trigger may be read as a bool; any other mismatch of type is refused.
    bool readsTrigger = type == AnimatorParameterType::Bool && has == AnimatorParameterType::Trigger;
    if (has == type || readsTrigger) return index;
  }
  // insert reports true only for a new name, so a bad call repeated every frame logs once.
  if (warned_.insert(std::string(name)).second) {
    if (index < 0)
      Log::Warning("Animator on ", owner, ": no parameter named '", name, "'");
    else
      Log::Warning("Animator on ", owner, ": parameter '", name, "' is not a ", TypeName(type));
  }
  return -1;
}

bool AnimatorParameters::Holds(const AnimatorTransition& transition) const {
  using Mode = AnimatorCondition::Mode;
  // All conditions must hold; an empty list does, leaving the exit time to decide.
  for (const auto& c : transition.conditions) {
    float v = value(c.parameter);
    bool ok = false;
    switch (c.mode) {
      case Mode::If: ok = v != 0; break;
      case Mode::IfNot: ok = v == 0; break;
      case Mode::Greater: ok = v > c.threshold; break;
      case Mode::Less: ok = v < c.threshold; break;
      // Both sides are rounded, so a stored 1.9999 equals 2.
      case Mode::Equals: ok = std::lround(v) == std::lround(c.threshold); break;
      case Mode::NotEqual: ok = std::lround(v) != std::lround(c.threshold); break;
    }
    if (!ok) return false;
  }
  return true;
}

// Clears only the triggers this transition tests; others stay set for later.
void AnimatorParameters::ConsumeTriggers(const AnimatorTransition& transition) {
  for (const auto& c : transition.conditions)
    if (controller_->parameters[static_cast<size_t>(c.parameter)].type == AnimatorParameterType::Trigger)
      value(c.parameter) = 0;
}

}  // namespace engine
