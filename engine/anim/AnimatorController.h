#pragma once
// An animator controller, shared by every animator that plays it: named
// parameters, and layers of states with clips and the transitions between them.
//
//   {"parameters": [{"name": "Shoot", "type": "trigger"},
//                   {"name": "walk", "type": "float", "default": 0},     // float, int, bool, trigger
//                   {"name": "Aim", "type": "bool"}],
//    "layers": [{"name": "Base", "default": "Idle", "weight": 1,
//                "states": [{"name": "Idle", "clip": "anim/rifle_idle.clip.json"},
//                           {"name": "Fire", "clip": {"length": 0.3}, "speed": 1.5}],  // a clip inline
//                "transitions": [
//                  {"from": "Idle", "to": "Fire", "when": ["Shoot"], "duration": 0.05},
//                  {"from": "Fire", "to": "Idle", "exitTime": 1, "duration": 0.1},
//                  {"from": "*", "to": "Idle", "when": ["walk > 0.5", "!Aim", "style == 2"]}]}]}
//
// A transition fires when all its conditions hold ("Trigger", "Bool", "!Bool",
// "Int == n", "Int != n", "Number > x", "Number < x") and, with an exit time,
// once the state's normalised time has reached it; "from": "*" is any state.
// "duration" is the cross-fade in seconds, "offset" the normalised start time in
// the destination. The triggers a transition uses are consumed when it fires.
// A state without a clip lasts 1 s.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/anim/AnimationClip.h"

namespace engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Float;
  float defaultValue = 0;  // ints and bools (0/1) too
};

struct AnimatorCondition {
  enum class Mode { If, IfNot, Greater, Less, Equals, NotEqual };
  int parameter = 0;
  Mode mode = Mode::If;
  float threshold = 0;
};

struct AnimatorTransition {
  int from = -1;  // -1: from any state
  int to = 0;
  std::vector<AnimatorCondition> conditions;
  float exitTime = -1;  // normalised; below 0 when there is none
  float duration = 0;   // seconds of cross-fade
  float offset = 0;     // normalised start time in the destination
  bool canTransitionToSelf = false;
};

struct AnimatorState {
  std::string name;
  std::shared_ptr<AnimationClip> clip;
  float speed = 1;
  std::vector<int> curveBindings;  // per curve of the clip: index into the controller's bindings

  float length() const { return clip ? clip->length : 1.0f; }
  bool loop() const { return clip && clip->loop; }
};

struct AnimatorLayer {
  std::string name;
  float weight = 1;
  int defaultState = 0;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;

  /// Index of the state of that name, or -1.
  int FindState(std::string_view stateName) const;
};

/// One field that some clip of the controller drives.
struct AnimatorBinding {
  std::string path;
  std::string component;
  std::string field;
  AnimationCurve::Kind kind = AnimationCurve::Kind::Float;
};

class AnimatorController {
 public:
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorLayer> layers;
  std::vector<AnimatorBinding> bindings;

  int FindParameter(std::string_view name) const;
  int FindLayer(std::string_view name) const;
  /// The content path it was loaded from.
  const std::string& path() const { return path_; }

  /// Reads a controller; clips named by content path load through the asset
  /// registry. Null with `error` naming the entry at fault when malformed.
  static std::shared_ptr<AnimatorController> FromJson(const nlohmann::json& j, std::string& error);
  /// Reads a controller file (a full path).
  static std::shared_ptr<AnimatorController> LoadFile(const std::string& file, std::string& error);

 private:
  std::string path_;
};

}  // namespace engine
