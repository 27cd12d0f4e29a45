/*
 * Describes one box of the bake's input, which AppendTo hands over on request. Switching the
 * component on or off tells the world's navigation system, where there is one, that the geometry
 * of its scene changed.
 */
#include "engine/nav/NavGeometry.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/nav/NavInputMesh.h"
#include "engine/nav/NavMeshSystem.h"

namespace engine {

ENGINE_REGISTER(NavGeometry) {
  // These names are the keys used in scene files, so the two must stay in step.
  type.Field("shape", &NavGeometry::shape)
      .Field("center", &NavGeometry::center)
      .Field("size", &NavGeometry::size)
      .Field("area", &NavGeometry::area)
      .Field("walkable", &NavGeometry::walkable);
}

void NavGeometry::AppendTo(NavInputMesh& mesh) const {
  mesh.AddBox(transform().localToWorldMatrix(), center, size, static_cast<int>(area), walkable);
}

void NavGeometry::OnEnable() {
  if (NavMeshSystem* nav = NavMeshSystem::Find(world())) nav->GeometryChanged(object().scene());
}

void NavGeometry::OnDisable() {
  if (NavMeshSystem* nav = NavMeshSystem::Find(world())) nav->GeometryChanged(object().scene());
}

}  // namespace engine
