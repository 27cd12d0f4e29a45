#pragma once
// An animation clip: a length, looping, events that call a method by name at
// a marked time, and curves that drive registered fields (float, bool, colour,
// 2- and 3-vectors) of components on the animated object or one of its children.
//
//   {"length": 2, "loop": false,
//    "events": [{"time": 1.2, "function": "LoadMagazine"},
//               {"time": 0.4, "function": "StopAgentAnim", "int": 1}],        // or "float" / "string"
//    "curves": [{"component": "FxManager", "field": "MyTime", "keys": [[0, 0], [2, 24]]},
//               {"path": "Panel", "component": "CanvasGroup", "field": "alpha", "keys": [[0, 1]]},
//               {"component": "Lamp", "field": "tint", "keys": [[0, "#ff8000"], [1, [0, 0, 1]]]},
//               {"component": "Lamp", "field": "lit", "keys": [[0, false], [0.5, true]]},
//               {"path": "Arms", "component": "AnimatedTransform", "field": "localPosition",
//                "keys": [[0, [0, 0, 0]], [0.5, [0, -0.02, 0]]]}]}
//
// Key times are seconds into the clip; number, vector and colour keys blend
// linearly unless the curve says "step": true; bool keys always step. A curve's
// values are all of the kind of its first key: a number, true/false, [x, y],
// [x, y, z] or a colour ([r, g, b, a] or "#rrggbb"). The field decides how
// [x, y, z] is written: a Vec3 field takes the vector, a Color field rgb with
// alpha 1 (so a curve of [x, y, z] keys may also hold colour keys).
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Math.h"
#include "engine/reflect/Value.h"

namespace engine {

/// A registered method called by name when playback passes `time`.
struct AnimationEvent {
  float time = 0;
  std::string function;
  Value argument;  // none, int, float or text
};

/// The keyframes of one field.
struct AnimationCurve {
  enum class Kind { Float, Bool, Color, Vec2, Vec3 };
  std::string path;       // child of the animated object ("" for the object itself)
  std::string component;  // registered class name (or one of its bases)
  std::string field;
  Kind kind = Kind::Float;
  bool step = false;
  std::vector<float> times;  // ascending
  std::vector<Vec4> values;  // a float or bool (0/1) in x, a vector in xy(z) (w 1), a colour as rgba

  /// The value at `time`, held at the first and last key outside them.
  Vec4 Evaluate(float time) const;
};

class AnimationClip {
 public:
  std::string name;
  float length = 1;
  bool loop = false;
  std::vector<AnimationEvent> events;  // by time
  std::vector<AnimationCurve> curves;

  /// The content path it was loaded from ("" for clips made in code).
  const std::string& path() const { return path_; }

  /// Reads a clip; null with `error` naming the entry at fault when malformed.
  static std::shared_ptr<AnimationClip> FromJson(const nlohmann::json& j, std::string name, std::string& error);
  /// Reads a clip file (a full path); the name is the file's stem.
  static std::shared_ptr<AnimationClip> LoadFile(const std::string& file, std::string& error);

 private:
  std::string path_;
};

}  // namespace engine
