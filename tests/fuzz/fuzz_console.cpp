// The console's command line and value parser: any line splits or is refused,
// every word reads as a value, and the commands that read and change fields
// take any arguments on a small world with real components.
#include "engine/console/CommandLine.h"
#include "engine/console/Console.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/SharedWorld.h"

namespace {

// Commands that only read, change or call; never ones that wait, load or write files.
bool Harmless(const std::vector<engine::Token>& words) {
  if (words.empty()) return false;
  const std::string& command = words.front().text;
  return command == "get" || command == "set" || command == "call" || command == "expect" || command == "echo";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Scratch();
  std::string line(fuzz::Text(data, size));
  std::vector<engine::Token> words;
  std::string error;
  if (!engine::SplitCommandLine(line, words, error)) return 0;
  for (const engine::Token& word : words) (void)engine::ArgumentValue(word).ToString();
  if (!Harmless(words)) return 0;

  engine::World& world = fuzz::SharedWorld();
  engine::SceneObject* crate = world.CreateObject("Crate");
  crate->AddComponent<engine::BoxCollider>();
  crate->AddComponent<engine::RigidBody>();
  world.CreateObject("Lamp")->transform().SetParent(&crate->transform());
  engine::Console console([](const std::string&) {}, [](const std::string&) {});
  console.Submit(line);
  console.Update();
  world.Frame(1.0f / 60);
  fuzz::ClearWorld(world);
  return 0;
}
