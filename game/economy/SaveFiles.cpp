/*
 * Turns the gun and property records into byte streams and back, and carries a save across a
 * crash. A save runs Encode, WritePending, Stamp and Promote in that order, with the same bytes
 * given to WritePending and Stamp. On loading, ReadSave checks the fingerprint and the nrbf reader
 * the layout; a failure at either stage sets the file aside and yields no record. Both paths meet
 * in the stamp kept in the preferences, so Recover has to run before a read.
 */
#include "game/economy/SaveFiles.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>

#include "engine/core/Log.h"
#include "engine/platform/Nrbf.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Prefs.h"

namespace game {
namespace {

using engine::nrbf::Primitive;

const char* const kLibrary = "Sandtown, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";
const char* const kPending = ".pending";

// The order of the members matters: ReadGunSave takes members[0] as the guns and members[1] as the
// rounds.
const engine::nrbf::Wanted kGunSaveLayout{"GunSave", {{"boughtGuns", Primitive::Boolean}, {"ammo", Primitive::Int32}}};
const engine::nrbf::Wanted kPropertyLayout{"Property", {{"RealEstate", Primitive::Boolean}}};

// File names carry their leading slash, so the gun key is "SaveStamp/GunSave.qavro". Changing a
// name also loses its stamp.
std::string StampKey(const std::string& file) { return "SaveStamp" + file; }

// FNV-1a: enough to tell one save's bytes from another's.
std::string Fingerprint(const std::string& bytes) {
  std::uint64_t hash = 14695981039346656037ull;
  // The product wraps modulo 2^64, which is well defined for unsigned integers and part of the
  // hash.
  for (unsigned char c : bytes) hash = (hash ^ c) * 1099511628211ull;
  // Sixteen hex digits and the terminator; zero padding keeps each fingerprint the same length.
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

std::vector<std::int32_t> Ints(const std::vector<bool>& flags) { return {flags.begin(), flags.end()}; }
std::vector<bool> Flags(const std::vector<std::int32_t>& values) { return {values.begin(), values.end()}; }

// Does not follow links, so a link to nothing still counts as present. The error code keeps a
// failed lookup from throwing.
bool Present(const std::string& path) {
  std::error_code error;
  return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

// One pending copy: finished when the preferences hold its fingerprint.
void RecoverOne(const std::string& file) {
  std::string path = SaveFiles::PathOf(file);
  std::string pending = path + kPending;
  engine::Paths::RemoveLeftoverTemporaries(pending);
  if (!Present(pending)) return;
  std::optional<std::string> bytes = engine::Paths::ReadFile(pending, SaveFiles::kMaxFileBytes);
  // An unreadable copy or one with another fingerprint counts as uncommitted: the stop came before
  // its stamp was recorded.
  bool committed = bytes && engine::Prefs::GetString(StampKey(file)) == Fingerprint(*bytes);
  if (committed && engine::Paths::MoveFile(pending, path)) {
    engine::Log::Info("save file ", path, ": finished the save a stop had cut short");
  } else {
    std::remove(pending.c_str());
    engine::Log::Info("save file ", path, ": dropped an unfinished save; the one before it stands");
  }
}

}  // namespace

std::string SaveFiles::PathOf(const std::string& file) { return engine::Paths::DataDir() + file; }

bool SaveFiles::Exists(const std::string& file) { return Present(PathOf(file)); }

void SaveFiles::SetAside(const std::string& file, const std::string& why) {
  std::string path = PathOf(file);
  std::string error;
  std::optional<std::string> aside = engine::Paths::SetAside(path, &error);
  engine::Log::Warning("save file ", path, " cannot be read (", why, "); ",
                       aside ? "kept as " + *aside : "could not move it aside: " + error,
                       "; the town starts without it");
}

std::optional<std::string> SaveFiles::ReadSave(const std::string& file) {
  std::string why;
  std::optional<std::string> bytes = engine::Paths::ReadFile(PathOf(file), kMaxFileBytes, &why);
  if (!bytes) {
    SetAside(file, why);
    return std::nullopt;
  }
  // The preferences hold the fingerprint of the last save the game made; a
  // file that differs from it was changed since, by a disk or by hand.
  std::string stamp = engine::Prefs::GetString(StampKey(file));
  // With no stamp recorded there is nothing to compare, and the file goes on to the record reader.
  if (!stamp.empty() && stamp != Fingerprint(*bytes)) {
    SetAside(file, "it differs from the last save made: damaged");
    return std::nullopt;
  }
  return bytes;
}

std::optional<GunSave> SaveFiles::ReadGunSave() {
  std::optional<std::string> bytes = ReadSave(GunSaveFile);
  if (!bytes) return std::nullopt;
  engine::nrbf::ReadResult read = engine::nrbf::Read(*bytes, kGunSaveLayout);
  if (!read.record) {
    SetAside(GunSaveFile, read.error);
    return std::nullopt;
  }
  GunSave save;
  // Both lists take the length found in the record, replacing the kEntries defaults, so callers
  // must not assume 15 entries.
  save.boughtGuns = Flags(read.record->members[0].values);
  save.ammo.assign(read.record->members[1].values.begin(), read.record->members[1].values.end());
  return save;
}

std::optional<Property> SaveFiles::ReadProperty() {
  std::optional<std::string> bytes = ReadSave(PropertyFile);
  if (!bytes) return std::nullopt;
  engine::nrbf::ReadResult read = engine::nrbf::Read(*bytes, kPropertyLayout);
  if (!read.record) {
    SetAside(PropertyFile, read.error);
    return std::nullopt;
  }
  Property save;
  save.RealEstate = Flags(read.record->members[0].values);
  return save;
}

// Member names, types and order must match kGunSaveLayout, or ReadGunSave could not take back what
// this writes.
std::string SaveFiles::Encode(const GunSave& save) {
  return engine::nrbf::Write(kLibrary, {"GunSave",
                                        {{"boughtGuns", Primitive::Boolean, Ints(save.boughtGuns)},
                                         {"ammo", Primitive::Int32, {save.ammo.begin(), save.ammo.end()}}}});
}

std::string SaveFiles::Encode(const Property& save) {
  return engine::nrbf::Write(kLibrary, {"Property", {{"RealEstate", Primitive::Boolean, Ints(save.RealEstate)}}});
}

bool SaveFiles::WritePending(const std::string& file, const std::string& bytes) {
  return engine::Paths::WriteFileAtomically(PathOf(file) + kPending, bytes);
}

void SaveFiles::Stamp(const std::string& file, const std::string& bytes) {
  engine::Prefs::SetString(StampKey(file), Fingerprint(bytes));
}

bool SaveFiles::Promote(const std::vector<std::string>& files) {
  bool ok = true;
  // The move stands before `&& ok` so that each file is tried even after an earlier one failed;
  // the other way round, the first failure would skip the rest.
  for (const std::string& file : files) ok = engine::Paths::MoveFile(PathOf(file) + kPending, PathOf(file)) && ok;
  return ok;
}

// Without this step first, a save stopped between Stamp and Promote would leave the old file
// beside the new stamp, and ReadSave would set that good file aside as damaged.
void SaveFiles::Recover() {
  RecoverOne(GunSaveFile);
  RecoverOne(PropertyFile);
}

}  // namespace game
