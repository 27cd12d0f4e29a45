#pragma once
// Area types of the navigation mesh. Every walkable polygon carries one area;
// an agent's area mask says which areas it may walk on (bit n = area n).
#include "engine/reflect/FieldCodec.h"

namespace engine {

enum class NavArea : int {
  Walkable = 0,     // plain ground anyone may use
  NotWalkable = 1,  // blocks like an obstacle; never on the mesh
  Jump = 2,
  Pavement = 3,     // where people walk
  Road = 4,         // where traffic drives
};

/// Areas are numbered 0 to 15; content may use numbers above Road for its own.
inline constexpr int kNavAreaCount = 16;
/// The area mask that allows every area.
inline constexpr int kNavAllAreas = -1;

/// The mask bit of one area.
constexpr int NavAreaBit(NavArea area) { return 1 << static_cast<int>(area); }
constexpr int NavAreaBit(int area) { return 1 << area; }

template <>
struct EnumNames<NavArea> {
  static constexpr bool defined = true;
  static constexpr const char* names[] = {"Walkable", "NotWalkable", "Jump", "Pavement", "Road"};
};

/// Detour keeps area n as n + 1 on its polygons: Recast's 0 means "no area".
constexpr unsigned char NavDetourArea(int area) {
  return area == static_cast<int>(NavArea::NotWalkable) ? 0 : static_cast<unsigned char>(area + 1);
}
constexpr int NavAreaOfDetour(unsigned char detourArea) { return static_cast<int>(detourArea) - 1; }

}  // namespace engine
