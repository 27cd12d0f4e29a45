#pragma once
// A prop that the effects manager turns every frame: `speed` degrees per
// second about `axis`, in the prop's own frame. In content:
//   {"obj": "/Town/Park/Windmill/Blades", "axis": [0, 0, 1], "speed": 90}
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/reflect/FieldCodec.h"

namespace engine {
class SceneObject;
}  // namespace engine

namespace game {

struct Spinner {
  engine::Ref<engine::SceneObject> obj;
  engine::Vec3 axis{0, 1, 0};
  float speed = 0;
};

}  // namespace game

namespace engine {

template <>
struct FieldCodec<game::Spinner> {
  static std::string Name() { return "Spinner"; }
  /// The console's form: [obj, axis, speed].
  static Value ToValue(const game::Spinner& s);
  static bool FromValue(const Value& v, game::Spinner& out, std::string& error);
  static bool FromJson(const Json& j, game::Spinner& out, LoadContext& context, std::string& error);
};

}  // namespace engine
