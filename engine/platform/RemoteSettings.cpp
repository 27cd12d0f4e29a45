/*
 * Answers typed lookups from one JSON object kept in memory. The first lookup triggers Reload,
 * which picks a file, parses it and stores the result; later lookups use that copy until Reload
 * runs again. The getters find the key through FindSetting and check the JSON type before reading,
 * so a mismatch gives the caller's fallback instead of an exception.
 */
#include "engine/platform/RemoteSettings.h"

#include <cstdint>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/core/Log.h"
#include "engine/platform/Paths.h"

namespace engine {
namespace {

using Json = nlohmann::json;

struct SettingsState {
  bool loaded = false;
  Json values = Json::object();
  std::string serverFile;
};

// Built on first use, so a call from another file's static initialiser finds it ready.
SettingsState& TheSettingsState() {
  static SettingsState state;
  return state;
}

// `path` is taken by value because it may be switched to the server file. The exists calls report
// through `error` instead of throwing, and a failed check counts as absent.
Json Read(std::string path) {
  std::error_code error;
  const std::string& server = TheSettingsState().serverFile;
  if (!std::filesystem::exists(path, error) && !server.empty() && std::filesystem::exists(server, error)) {
    path = server;  // nothing fetched before: the first fetch brings the server's own answers
  }
  if (!std::filesystem::exists(path, error)) {
    Log::Info("remote settings (desktop stand-in): no ", path, "; every setting takes its default");
    return Json::object();
  }
  std::optional<std::string> bytes = Paths::ReadFile(path);
  // With exceptions off, bad text parses to a discarded value. An unreadable file is given the
  // same value, so one test catches both. Valid JSON such as [1, 2] is refused too, since lookups
  // need keys.
  Json parsed = bytes ? Json::parse(*bytes, nullptr, false) : Json(Json::value_t::discarded);
  if (parsed.is_discarded() || !parsed.is_object()) {
    Log::Warning("remote settings (desktop stand-in): ", path,
                 bytes ? " is not a JSON object" : " cannot be read", "; every setting takes its default");
    return Json::object();
  }
  Log::Info("remote settings (desktop stand-in): ", parsed.size(), " settings from ", path);
  return parsed;
}

// The pointer leads into state.values and dies at the next Reload, so copy the value out at once.
// A missing file still sets `loaded`, so it is not looked for again on each lookup.
const Json* FindSetting(const std::string& key) {
  SettingsState& state = TheSettingsState();
  if (!state.loaded) RemoteSettings::Reload();
  auto found = state.values.find(key);
  return found == state.values.end() ? nullptr : &*found;
}

// The library also calls unsigned numbers integers, so the unsigned test comes first:
// 9223372036854775808 would turn negative if read as signed. A number written 3.0 is a float and
// gives nothing.
std::optional<std::int64_t> Integral(const Json* value) {
  if (!value) return std::nullopt;
  if (value->is_number_unsigned()) {
    auto number = value->get<std::uint64_t>();
    if (number > std::uint64_t{std::numeric_limits<std::int64_t>::max()}) return std::nullopt;
    return static_cast<std::int64_t>(number);
  }
  if (value->is_number_integer()) return value->get<std::int64_t>();
  return std::nullopt;
}

}  // namespace

std::string RemoteSettings::GetString(const std::string& key, const std::string& fallback) {
  const Json* value = FindSetting(key);
  return value && value->is_string() ? value->get<std::string>() : fallback;
}

int RemoteSettings::GetInt(const std::string& key, int fallback) {
  std::optional<std::int64_t> number = Integral(FindSetting(key));
  // Checked before narrowing: 3000000000 fits 64 bits but not a 32-bit int, so it gives the
  // fallback.
  bool fits = number && *number >= std::numeric_limits<int>::min() && *number <= std::numeric_limits<int>::max();
  return fits ? static_cast<int>(*number) : fallback;
}

float RemoteSettings::GetFloat(const std::string& key, float fallback) {
  const Json* value = FindSetting(key);
  return value && value->is_number() ? value->get<float>() : fallback;
}

bool RemoteSettings::GetBool(const std::string& key, bool fallback) {
  const Json* value = FindSetting(key);
  if (value && value->is_boolean()) return value->get<bool>();
  std::optional<std::int64_t> number = Integral(value);
  // 1 is true and 0 is false; 2 gives the fallback.
  if (number && (*number == 0 || *number == 1)) return *number == 1;
  return fallback;
}

void RemoteSettings::Reload() {
  SettingsState& state = TheSettingsState();
  // Replaces the whole object, so keys gone from the file do not linger; a failed read empties it.
  state.values = Read(FilePath());
  state.loaded = true;
}

void RemoteSettings::SetServerFile(std::string path) { TheSettingsState().serverFile = std::move(path); }

std::string RemoteSettings::FilePath() { return Paths::DataDir() + "/remote-settings.json"; }

}  // namespace engine
