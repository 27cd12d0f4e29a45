// The window settings file.
#include "apps/sandtown/WindowFrontend.h"
#include "tests/fuzz/FuzzSupport.h"

// Writes each input to a scratch file, loads it as settings and returns 1 for a negative maxFps.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  sandtown::FrontendSettings settings = sandtown::FrontendSettings::Load(fuzz::WriteInput("window.json", data, size));
  return settings.maxFps < 0 ? 1 : 0;
}
