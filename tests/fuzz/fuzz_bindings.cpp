// The key bindings file.
#include "engine/input/InputBindings.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Scratch();  // quiets the log
  engine::InputBindings bindings;
  bindings.LoadText(fuzz::Text(data, size), "bindings.json");
  return 0;
}
