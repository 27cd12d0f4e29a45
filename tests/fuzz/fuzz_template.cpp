// A template file: built into a hidden original and copied once, or refused.
#include "tests/fuzz/ContentFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::LinkGameContent();
  fuzz::WriteInput("content/fuzz/template.json", data, size);
  engine::World& world = fuzz::SharedWorld();
  engine::ContentErrors errors;
  if (engine::SceneObject* original = engine::ContentLoader::BuildTemplate(world, "fuzz/template.json", errors)) {
    world.Instantiate(*original);
    world.Frame(1.0f / 60);
  }
  fuzz::ClearWorld(world);
  return 0;
}
