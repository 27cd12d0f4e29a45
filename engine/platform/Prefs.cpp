/*
 * Keeps the preferences as one JSON object in memory and writes the whole file again after a
 * change. The first access loads prefs.json from the config folder, unless Load has already named
 * another file. One mutex guards all the state: public calls take it, and the helpers expect it to
 * be held. While a Batch is open, changes just mark the state as unwritten, and closing the last
 * batch writes them together. An unusable file is renamed aside and the defaults apply.
 */
#include "engine/platform/Prefs.h"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <mutex>
#include <optional>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/Paths.h"

namespace engine {
namespace {

using Json = nlohmann::json;

struct PrefsState {
  std::mutex mutex;
  bool loaded = false;
  std::string path;
  Json values = Json::object();
  int batches = 0;     // open batches; writes wait for the last to close
  bool unwritten = false;
};

PrefsState& ThePrefsState() {
  static PrefsState state;
  return state;
}

// Moves a file we could not use out of the way so the next write cannot
// destroy what a player might still want back.
void SetAside(const std::string& path, const std::string& reason) {
  // The rename replaces an earlier ".corrupt" file, so just the latest unusable one is kept.
  std::string aside = path + ".corrupt";
  std::error_code error;
  std::filesystem::rename(path, aside, error);
  if (error) {
    Log::Warning("preferences file ", path, " is unusable (", reason,
                 "); using defaults; could not move it aside: ", error.message());
  } else {
    Log::Warning("preferences file ", path, " is unusable (", reason,
                 "); using defaults; the old file is kept as ", aside);
  }
}

// Returns a JSON object in every case, as Find and Set need one to look up keys. A missing file is
// normal and gives an empty object without a warning.
Json Parse(const std::string& path) {
  Paths::RemoveLeftoverTemporaries(path);
  std::error_code error;
  // symlink_status does not follow links, so a link to a missing target counts as existing and is
  // set aside as unreadable rather than passed over.
  if (!std::filesystem::exists(std::filesystem::symlink_status(path, error))) return Json::object();
  std::optional<std::string> bytes = Paths::ReadFile(path);
  if (!bytes) {
    SetAside(path, "cannot be read");
    return Json::object();
  }
  // The false turns exceptions off; a syntax error comes back as a discarded value instead.
  Json parsed = Json::parse(*bytes, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object()) {
    SetAside(path, parsed.is_discarded() ? "not valid JSON" : "not a JSON object");
    return Json::object();
  }
  return parsed;
}

// Loads the default file on first use; the caller holds the mutex.
PrefsState& Loaded() {
  PrefsState& state = ThePrefsState();
  if (!state.loaded) {
    state.path = Paths::ConfigDir() + "/prefs.json";
    state.values = Parse(state.path);
    state.loaded = true;
  }
  return state;
}

bool WriteNow(PrefsState& state) {
  state.unwritten = false;
  // Invalid UTF-8 in a string is replaced rather than failing the whole file.
  std::string text = state.values.dump(2, ' ', false, Json::error_handler_t::replace);
  text += '\n';
  return Paths::WriteFileAtomically(state.path, text);
}

// Called after each change with the mutex held. Inside a batch it only leaves a mark for Commit.
void Write(PrefsState& state) {
  if (state.batches > 0)
    state.unwritten = true;
  else
    WriteNow(state);
}

// The pointer leads into the shared state, so it may be used only while the caller still holds the
// mutex. Null means the key is absent.
const Json* Find(const std::string& key) {
  const Json& values = Loaded().values;
  auto found = values.find(key);
  return found == values.end() ? nullptr : &*found;
}

template <class Value>
void Set(const std::string& key, Value value) {
  // Locked before Loaded, which does no locking of its own. Reading, changing and writing under
  // one lock keeps two threads from losing each other's change.
  std::lock_guard lock(ThePrefsState().mutex);
  PrefsState& state = Loaded();
  state.values[key] = value;
  Write(state);
}

}  // namespace

int Prefs::GetInt(const std::string& key, int fallback) {
  std::lock_guard lock(ThePrefsState().mutex);
  const Json* value = Find(key);
  if (!value) return fallback;
  // Tested first because the library's is_number_integer is also true for unsigned numbers. A
  // stored 3000000000 does not fit an int and gives the fallback instead of a wrapped value.
  if (value->is_number_unsigned()) {
    auto number = value->get<std::uint64_t>();
    return number <= std::uint64_t{std::numeric_limits<int>::max()} ? static_cast<int>(number) : fallback;
  }
  if (value->is_number_integer()) {
    auto number = value->get<std::int64_t>();
    bool fits = number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max();
    return fits ? static_cast<int>(number) : fallback;
  }
  return fallback;
}

float Prefs::GetFloat(const std::string& key, float fallback) {
  std::lock_guard lock(ThePrefsState().mutex);
  const Json* value = Find(key);
  // A number stored as an integer does not count as a float: 5 in the file gives the fallback, 5.0
  // gives 5.
  return value && value->is_number_float() ? static_cast<float>(value->get<double>()) : fallback;
}

std::string Prefs::GetString(const std::string& key, const std::string& fallback) {
  std::lock_guard lock(ThePrefsState().mutex);
  const Json* value = Find(key);
  return value && value->is_string() ? value->get<std::string>() : fallback;
}

void Prefs::SetInt(const std::string& key, int value) { Set(key, value); }

void Prefs::SetFloat(const std::string& key, float value) {
  // JSON has no form for infinity or NaN, so the old value is kept instead.
  if (!std::isfinite(value)) {
    Log::Warning("preference ", key, " not stored: ", value, " is not a finite number");
    return;
  }
  // Stored as a double so the value is written exactly and keeps its float type.
  Set(key, static_cast<double>(value));
}

void Prefs::SetString(const std::string& key, const std::string& value) { Set(key, value); }

bool Prefs::HasKey(const std::string& key) {
  std::lock_guard lock(ThePrefsState().mutex);
  return Find(key) != nullptr;
}

void Prefs::DeleteKey(const std::string& key) {
  std::lock_guard lock(ThePrefsState().mutex);
  PrefsState& state = Loaded();
  // erase returns how many entries it removed, so deleting an absent key causes no write.
  if (state.values.erase(key) > 0) Write(state);
}

void Prefs::DeleteAll() {
  std::lock_guard lock(ThePrefsState().mutex);
  PrefsState& state = Loaded();
  state.values = Json::object();
  Write(state);
}

// Replaces whatever is in memory, even if another file was loaded before; later changes are
// written to this path.
void Prefs::Load(const std::string& path) {
  std::lock_guard lock(ThePrefsState().mutex);
  PrefsState& state = ThePrefsState();
  state.path = path;
  state.values = Parse(path);
  state.loaded = true;
}

// Forgets the values in memory without touching the file. The next access loads the default file
// again.
void Prefs::Reset() {
  std::lock_guard lock(ThePrefsState().mutex);
  PrefsState& state = ThePrefsState();
  state.loaded = false;
  state.path.clear();
  state.values = Json::object();
}

Prefs::Batch::Batch() {
  std::lock_guard lock(ThePrefsState().mutex);
  ++Loaded().batches;
}

Prefs::Batch::~Batch() {
  if (open_) Commit();
}

// Ends this batch once; a second call, or the destructor after a Commit, does nothing. With two
// batches open, the first to close takes the count from 2 to 1 and returns true without writing,
// and the second reaches 0 and returns the result of the write.
bool Prefs::Batch::Commit() {
  if (!open_) return true;
  open_ = false;
  std::lock_guard lock(ThePrefsState().mutex);
  PrefsState& state = Loaded();
  if (--state.batches > 0 || !state.unwritten) return true;
  return WriteNow(state);
}

std::string Prefs::FilePath() {
  std::lock_guard lock(ThePrefsState().mutex);
  return Loaded().path;
}

}  // namespace engine
