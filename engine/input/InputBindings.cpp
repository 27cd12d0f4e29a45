#include "engine/input/InputBindings.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/input/Input.h"

namespace engine {
namespace {

using Json = nlohmann::json;

bool AnyHeld(const std::vector<Key>& keys) {
  return std::any_of(keys.begin(), keys.end(), [](Key k) { return Input::GetKey(k); });
}

bool AnyChanged(const std::vector<Key>& keys) {
  return std::any_of(keys.begin(), keys.end(),
                     [](Key k) { return Input::GetKeyDown(k) || Input::GetKeyUp(k); });
}

}  // namespace

// Reads one bindings document, collecting a message for each bad entry.
class InputBindings::Reader {
 public:
  Reader(InputBindings& out, const std::string& source) : out_(out), source_(source) {}

  void Read(const Json& root) {
    if (!root.is_object()) return Fail("", "the file must hold an object");
    for (const auto& [member, value] : root.items()) {
      if (member == "axes") ReadAxes(value);
      else if (member == "buttons") ReadButtons(value);
      else Fail(member, "unknown entry (expected \"axes\" or \"buttons\")");
    }
  }

  void Fail(const std::string& entry, const std::string& problem) {
    std::string line = source_ + ": " + (entry.empty() ? "" : entry + ": ") + problem;
    Log::Error("Input bindings ", line);
    out_.errors_.push_back(std::move(line));
  }

 private:
  void ReadAxes(const Json& axes) {
    if (!axes.is_object()) return Fail("axes", "must be an object of axis names");
    for (const auto& [name, value] : axes.items()) {
      std::string entry = "axes." + name;
      if (name.empty()) {
        Fail(entry, "empty axis name");
        continue;
      }
      if (!value.is_object()) {
        Fail(entry, "must be an object with \"positive\" and \"negative\" key lists");
        continue;
      }
      std::vector<Key> positive, negative;
      for (const auto& [side, keys] : value.items()) {
        if (side == "positive") positive = ReadKeys(keys, entry + ".positive");
        else if (side == "negative") negative = ReadKeys(keys, entry + ".negative");
        else Fail(entry + "." + side, "unknown entry (expected \"positive\" or \"negative\")");
      }
      out_.BindAxis(name, std::move(positive), std::move(negative));
    }
  }

  void ReadButtons(const Json& buttons) {
    if (!buttons.is_object()) return Fail("buttons", "must be an object of button names");
    for (const auto& [name, keys] : buttons.items()) {
      if (name.empty()) {
        Fail("buttons." + name, "empty button name");
        continue;
      }
      out_.BindButton(name, ReadKeys(keys, "buttons." + name));
    }
  }

  std::vector<Key> ReadKeys(const Json& list, const std::string& entry) {
    std::vector<Key> keys;
    if (!list.is_array()) {
      Fail(entry, "must be a list of key names");
      return keys;
    }
    for (size_t i = 0; i < list.size(); ++i) {
      std::string where = entry + "[" + std::to_string(i) + "]";
      if (!list[i].is_string()) {
        Fail(where, "must be a key name");
        continue;
      }
      auto name = list[i].get<std::string>();
      if (auto key = KeyFromName(name)) keys.push_back(*key);
      else Fail(where, "unknown key '" + name + "'");
    }
    return keys;
  }

  InputBindings& out_;
  const std::string& source_;
};

bool InputBindings::LoadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    *this = InputBindings();
    Reader(*this, path).Fail("", "cannot read the file");
    return false;
  }
  std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  return LoadText(text, path);
}

bool InputBindings::LoadText(std::string_view text, const std::string& source) {
  *this = InputBindings();
  Reader reader(*this, source);
  Json root = Json::parse(text.begin(), text.end(), nullptr, false);
  if (root.is_discarded()) {
    reader.Fail("", "not valid JSON");
    return false;
  }
  reader.Read(root);
  return errors_.empty();
}

void InputBindings::BindAxis(const std::string& name, std::vector<Key> positive,
                             std::vector<Key> negative) {
  axes_.push_back({name, std::move(positive), std::move(negative)});
}

void InputBindings::BindButton(const std::string& name, std::vector<Key> keys) {
  buttons_.push_back({name, std::move(keys)});
}

void InputBindings::RegisterNames() const {
  for (const auto& axis : axes_) Input::RegisterAxis(axis.name);
  for (const auto& button : buttons_) Input::RegisterButton(button.name);
}

void InputBindings::Apply() const {
  for (const auto& axis : axes_) {
    if (!AnyChanged(axis.positive) && !AnyChanged(axis.negative)) continue;
    float value = (AnyHeld(axis.positive) ? 1.0f : 0.0f) - (AnyHeld(axis.negative) ? 1.0f : 0.0f);
    Input::SetAxis(axis.name, value);
  }
  for (const auto& button : buttons_)
    if (AnyChanged(button.keys)) Input::SetButton(button.name, AnyHeld(button.keys));
}

}  // namespace engine
