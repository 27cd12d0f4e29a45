// The stored preferences file: whatever is on disk loads (a bad file is set
// aside), every kind of read answers, and a write after it succeeds.
#include "engine/platform/Prefs.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string file = fuzz::WriteInput("config/prefs.json", data, size);
  engine::Prefs::Load(file);
  for (const char* key : {"QT", "SNS", "SavedMoney", "GC1", ""}) {
    (void)engine::Prefs::GetInt(key, 1);
    (void)engine::Prefs::GetFloat(key, 1);
    (void)engine::Prefs::GetString(key, "x");
    (void)engine::Prefs::HasKey(key);
  }
  engine::Prefs::SetInt("SC", 3);
  engine::Prefs::Reset();
  std::filesystem::remove(file + ".corrupt");
  return 0;
}
