#pragma once
// Small readers of optional values in JSON content files (clips, controllers,
// sound recipes, mixers).
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace engine::jsonfields {

using Json = nlohmann::json;

/// Reads and parses a JSON file (comments allowed); nullopt with `error` set,
/// also for a number too large for a double.
std::optional<Json> ReadFile(const std::string& file, std::string& error);
/// What a parse failure says, without the library's "[json.exception...] " code.
std::string ParseFailure(const Json::exception& e);
/// The content path of a full file path under the content folder (else the file).
std::string ContentPath(const std::string& file);
/// Reads an optional number `key` of `object` into `out` (left alone when absent);
/// false with `error` when it is there but not a number.
bool Number(const Json& object, const char* key, float& out, std::string& error);
/// The same, and the number must lie from `lo` to `hi`.
bool Number(const Json& object, const char* key, float& out, float lo, float hi, std::string& error);
/// The same for true/false.
bool Flag(const Json& object, const char* key, bool& out, std::string& error);
/// The same for text.
bool Text(const Json& object, const char* key, std::string& out, std::string& error);

}  // namespace engine::jsonfields
