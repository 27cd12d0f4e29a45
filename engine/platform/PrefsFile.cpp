#include "engine/platform/PrefsFile.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <optional>

#include "engine/platform/Paths.h"

namespace engine {
namespace {

using Json = nlohmann::json;

// Builds the flat map straight from the parser's events. A value that is not
// a number or a string is skipped by counting its depth only, so even a
// file nested a million deep is walked without recursion or a tree.
class FlatReader : public nlohmann::json_sax<Json> {
 public:
  explicit FlatReader(PrefsFile& out) : out_(out) {}

  bool null() override { return Refuse(); }
  bool boolean(bool) override { return Refuse(); }
  bool number_integer(number_integer_t v) override { return Take(v); }
  bool number_unsigned(number_unsigned_t v) override { return Take(v); }
  bool number_float(number_float_t v, const string_t&) override { return Take(v); }
  bool string(string_t& v) override { return Take(v); }
  bool binary(binary_t&) override { return Refuse(); }

  bool start_object(std::size_t) override { return Open(true); }
  bool start_array(std::size_t) override { return Open(false); }
  bool end_object() override { return Close(); }
  bool end_array() override { return Close(); }
  bool key(string_t& k) override {
    if (depth_ == 1) key_ = k;
    return true;
  }

  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception&) override {
    if (out_.unusable.empty()) out_.unusable = "not valid JSON (at byte " + std::to_string(position) + ")";
    return false;
  }

 private:
  template <class Value>
  bool Take(const Value& value) {
    if (depth_ == 0) return NotAnObject();
    if (depth_ == 1) out_.values[key_] = value;
    return true;
  }

  bool Refuse() {
    if (depth_ == 0) return NotAnObject();
    if (depth_ == 1) Refused();
    return true;
  }

  bool Open(bool object) {
    if (depth_ == 0 && !object) return NotAnObject();
    if (depth_ == 1) Refused();
    ++depth_;
    return true;
  }

  bool Close() {
    --depth_;
    return true;
  }

  void Refused() {
    out_.values.erase(key_);  // a later value for the same key replaces an earlier one
    out_.refusedKeys.push_back(key_);
  }

  bool NotAnObject() {
    out_.unusable = "not a JSON object";
    return false;
  }

  PrefsFile& out_;
  size_t depth_ = 0;
  std::string key_;
};

}  // namespace

PrefsFile PrefsFile::Parse(const std::string& text) {
  PrefsFile file;
  // Our writer never writes a NUL, and the parser would stop at the first.
  if (text.find('\0') != std::string::npos) {
    file.unusable = "it holds NUL bytes";
    return file;
  }
  FlatReader reader(file);
  bool read = Json::sax_parse(text, &reader);
  if (!read || !file.unusable.empty()) {
    if (file.unusable.empty()) file.unusable = "not valid JSON";
    file.values = Json::object();
    file.refusedKeys.clear();
  }
  return file;
}

PrefsFile PrefsFile::Read(const std::string& path) {
  struct stat info {};
  if (lstat(path.c_str(), &info) != 0 && errno == ENOENT) return {};
  std::string why;
  std::optional<std::string> bytes = Paths::ReadFile(path, kMaxBytes, &why);
  if (!bytes) {
    PrefsFile file;
    file.unusable = "cannot be read: " + why;
    return file;
  }
  return Parse(*bytes);
}

}  // namespace engine
