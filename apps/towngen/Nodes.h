#pragma once
// Small makers of content JSON: objects, transforms and the engine components
// the town is built from.
#include <cstddef>
#include <string>

#include "apps/towngen/Geometry.h"
#include "apps/towngen/JsonText.h"

namespace towngen {

/// Navigation areas of the ground (see engine/nav/NavArea.h).
inline constexpr int kWalkable = 0, kPavementArea = 3, kRoadArea = 4;

Json Vec(V3 v);
/// {"name": name}, with a position when one is given.
Json Object(const std::string& name);
Json Object(const std::string& name, V3 position);
Json& At(Json& object, V3 position);
Json& Turn(Json& object, V3 eulerDegrees);
Json& Yaw(Json& object, double degrees);
Json& Scale(Json& object, double scale);
Json& Tag(Json& object, const std::string& tag);
Json& Inactive(Json& object);
Json& Add(Json& object, Json component);
/// Appends a child and returns it.
Json& Child(Json& object, Json child);

/// A solid drawn in a colour: "box", "sphere", "cylinder", "cone"...
Json Mesh(const std::string& mesh, V3 scale, const std::string& color);
Json Box(V3 size, const std::string& color);
Json BoxCollider(V3 size, V3 center = {});
Json Trigger(V3 size, V3 center = {});
/// Walkable ground: the top of the box is ground of `area`.
Json NavGround(V3 size, int area, V3 center = {});
/// An obstacle the navigation mesh keeps clear of.
Json NavObstacle(V3 size, V3 center = {});

/// A copy of the template at `path`, named and placed.
Json TemplateCopy(const std::string& path, const std::string& name, V3 position);
/// "Name07": a prefix and a two-digit number.
std::string Numbered(const char* prefix, size_t n);

/// The colour `hex` ("#rrggbb") with each channel times `factor`.
std::string Shade(const std::string& hex, double factor);

/// A drawn, solid, navigation-blocking box centred on its object.
Json SolidBox(const std::string& name, V3 centre, V3 size, const std::string& color);

}  // namespace towngen
