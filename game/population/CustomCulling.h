#pragma once
// One quality preset of the camera's draw distances: `all` for every render
// layer without a distance of its own, and the distances of layer 14 (small
// props), 15 (medium props) and 16 (buildings). In content:
//   {"all": 300, "lowest": 60, "medium": 120, "high": 250}
#include <string>

#include "engine/reflect/FieldCodec.h"

namespace game {

struct CustomCulling {
  static constexpr int kLowestLayer = 14, kMediumLayer = 15, kHighLayer = 16;
  int all = 0;
  int lowest = 0;
  int medium = 0;
  int high = 0;
};

}  // namespace game

namespace engine {

template <>
struct FieldCodec<game::CustomCulling> {
  static std::string Name() { return "CustomCulling"; }
  /// The console's form: [all, lowest, medium, high].
  static Value ToValue(const game::CustomCulling& c);
  static bool FromValue(const Value& v, game::CustomCulling& out, std::string& error);
  static bool FromJson(const Json& j, game::CustomCulling& out, LoadContext& context, std::string& error);
};

}  // namespace engine
