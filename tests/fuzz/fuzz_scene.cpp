// A scene file: built, loaded and run for a frame, or refused with its errors.
#include "tests/fuzz/ContentFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::LinkGameContent();
  fuzz::WriteInput("content/fuzz/scene.json", data, size);
  engine::World& world = fuzz::SharedWorld();
  engine::Scene& scene = world.CreateScene("Fuzz", 9, "fuzz/scene.json");
  engine::ContentErrors errors;
  if (engine::ContentLoader::BuildScene(world, scene, "fuzz/scene.json", errors)) {
    world.SetSceneLoaded(scene);
    world.Frame(1.0f / 60);
  }
  fuzz::ClearWorld(world);
  return 0;
}
