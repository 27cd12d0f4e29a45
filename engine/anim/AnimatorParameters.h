#pragma once
// The parameter values of one animator, and the transition conditions on them.
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"

namespace engine {

class AnimatorParameters {
 public:
  /// Every parameter back to its default (none without a controller).
  void Reset(const AnimatorController* controller);

  /// Index of the parameter `name` if it has type `type` (bool getters also read
  /// triggers); else -1 and one warning per name naming `owner`.
  int Find(std::string_view name, AnimatorParameterType type, const std::string& owner);

  float& value(int index) { return values_[static_cast<size_t>(index)]; }
  float value(int index) const { return values_[static_cast<size_t>(index)]; }
  /// Rate of change kept between damped float updates.
  float& velocity(int index) { return velocities_[static_cast<size_t>(index)]; }

  /// True when every condition of the transition holds.
  bool Holds(const AnimatorTransition& transition) const;
  /// Clears the triggers the transition tests.
  void ConsumeTriggers(const AnimatorTransition& transition);

 private:
  const AnimatorController* controller_ = nullptr;
  std::vector<float> values_;
  std::vector<float> velocities_;
  std::set<std::string, std::less<>> warned_;
};

}  // namespace engine
