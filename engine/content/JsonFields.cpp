/*
 * Helpers for content files that are read without the object builder: one parses a file, others
 * shorten messages and paths, and the rest read optional values by key. They report through a bool
 * or an empty optional plus an error text that does not name the file, so the caller has to add
 * it.
 */
#include "engine/content/JsonFields.h"

#include <fstream>
#include <sstream>

#include "engine/content/ContentRoot.h"

namespace engine::jsonfields {

std::optional<Json> ReadFile(const std::string& file, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot be read";
    return std::nullopt;
  }
  std::ostringstream text;
  text << in.rdbuf();
  try {
    return Json::parse(text.str(), nullptr, true, true);
  } catch (const Json::exception& e) {  // a syntax error, or a number overflowing a double (1e999)
    error = "is not valid JSON: " + ParseFailure(e);
    return std::nullopt;
  }
}

std::string ParseFailure(const Json::exception& e) {
  // "[json.exception.parse_error.101] parse error at line 3, column 7: ..."
  std::string message = e.what();
  // Cuts only when the text starts with the library's code, so a "] " further on in some other
  // message is left alone.
  if (size_t end = message.find("] "); message.starts_with("[json.") && end != std::string::npos)
    message.erase(0, end + 2);
  return message;
}

std::string ContentPath(const std::string& file) {
  const std::string& root = ContentRoot::Path();
  // The slash test keeps a sibling folder out: with root "/game/content",
  // "/game/content/clips/a.json" gives "clips/a.json", but "/game/content2/a.json" comes back
  // whole.
  if (file.size() > root.size() && file.compare(0, root.size(), root) == 0 && file[root.size()] == '/')
    return file.substr(root.size() + 1);
  return file;
}

bool Number(const Json& object, const char* key, float& out, std::string& error) {
  auto it = object.find(key);
  // Absent counts as success, so the caller's default stands. A key set to null is present and
  // therefore an error.
  if (it == object.end()) return true;
  if (!it->is_number()) return error = std::string("\"") + key + "\" must be a number", false;
  out = it->get<float>();
  return true;
}

bool Flag(const Json& object, const char* key, bool& out, std::string& error) {
  auto it = object.find(key);
  if (it == object.end()) return true;
  if (!it->is_boolean()) return error = std::string("\"") + key + "\" must be true or false", false;
  out = it->get<bool>();
  return true;
}

bool Text(const Json& object, const char* key, std::string& out, std::string& error) {
  auto it = object.find(key);
  if (it == object.end()) return true;
  if (!it->is_string()) return error = std::string("\"") + key + "\" must be text", false;
  out = it->get<std::string>();
  return true;
}

bool Number(const Json& object, const char* key, float& out, float lo, float hi, std::string& error) {
  auto it = object.find(key);
  if (it == object.end()) return true;
  if (it->is_number()) {
    // Compared as float, like the bounds: 0.1 in the file passes a lower bound of 0.1f, though as
    // a double it is slightly smaller.
    float v = it->get<float>();
    if (v >= lo && v <= hi) return out = v, true;
  }
  std::ostringstream message;
  message << "\"" << key << "\" must be a number from " << lo << " to " << hi;
  error = message.str();
  return false;
}

}  // namespace engine::jsonfields
