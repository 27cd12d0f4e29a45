#pragma once
// The world the fuzz targets that build objects share across their inputs.
#include <algorithm>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"

namespace fuzz {

/// One world with its physics for the whole run: making a world costs far
/// more than reading an input (the physics library sets up its pools), so
/// every input is read into this one and `ClearWorld` takes it all away.
struct Shared {
  engine::World world;
  std::vector<engine::SceneObject*> own;  // what the world holds before any input: its physics

  Shared() {
    engine::PhysicsWorld::Attach(world);
    own = world.AllObjects();
  }
};

inline Shared& TheShared() {
  static Shared* shared = new Shared;  // never destroyed: the run ends by exiting
  return *shared;
}

inline engine::World& SharedWorld() { return TheShared().world; }

/// Unloads every scene and destroys every object an input made, scenes,
/// hidden originals and kept objects alike. Anything more still alive after
/// that would leak into the next input: that is a fault of its own, and
/// stops the run here (the input is saved).
inline void ClearWorld(engine::World& world) {
  const std::vector<engine::SceneObject*>& own = TheShared().own;
  std::vector<engine::Scene*> scenes;
  for (const auto& scene : world.Scenes())
    if (scene.get() != &world.PersistentScene()) scenes.push_back(scene.get());
  for (engine::Scene* scene : scenes) world.UnloadScene(*scene);
  std::vector<engine::SceneObject*> roots;
  for (engine::SceneObject* object : world.AllObjects())
    if (!object->transform().parent() && std::find(own.begin(), own.end(), object) == own.end())
      roots.push_back(object);
  for (engine::SceneObject* root : roots) world.DestroyImmediate(root);
  world.Frame(0);
  if (world.AllObjects().size() != own.size()) __builtin_trap();
}

}  // namespace fuzz
