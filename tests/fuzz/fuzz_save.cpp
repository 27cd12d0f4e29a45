// The two save files: whatever lies in the data folder, the shop's reader
// gives a record or none (setting a bad file aside), and the codec under it
// reads the same bytes as either record without trusting a length or count.
#include "engine/platform/Nrbf.h"
#include "engine/platform/Paths.h"
#include "game/economy/SaveFiles.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    engine::Paths::SetDataDir((fuzz::Scratch() / "data").string());
    return true;
  }();
  (void)ready;
  for (const std::string& file : {game::SaveFiles::GunSaveFile, game::SaveFiles::PropertyFile}) {
    fuzz::WriteInput("data" + file, data, size);
    if (file == game::SaveFiles::GunSaveFile)
      (void)game::SaveFiles::ReadGunSave();
    else
      (void)game::SaveFiles::ReadProperty();
    std::filesystem::remove(game::SaveFiles::PathOf(file) + ".corrupt");
  }
  using engine::nrbf::Primitive;
  (void)engine::nrbf::Read(fuzz::Text(data, size), {"GunSave", {{"boughtGuns", Primitive::Boolean}, {"ammo", Primitive::Int32}}});
  return 0;
}
