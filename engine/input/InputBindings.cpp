/*
 * Turns a JSON document into lists of key bindings, and turns those lists into values for the
 * virtual controls or back into JSON. Loading empties the object first; then Reader walks the
 * document and adds each usable entry through the object's own Bind methods, so a load that
 * reports errors can still leave bindings in place. Apply works from the key edges of the current
 * frame, so the keys must be up to date in Input before it runs.
 */
#include "engine/input/InputBindings.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/Paths.h"

namespace engine {
namespace {

using Json = nlohmann::json;

// An empty list gives false, so an axis side without keys counts as 0 in Apply.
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
  // Keeps references to both arguments, so the bindings and the source string must outlive the
  // reader.
  Reader(InputBindings& out, const std::string& source) : out_(out), source_(source) {}

  void Read(const Json& root) {
    if (!root.is_object()) return Fail("", "the file must hold an object");
    // Json objects are sorted maps by default, so entries arrive in name order, not file order;
    // the bindings and the messages follow that order.
    for (const auto& [member, value] : root.items()) {
      if (member == "axes") ReadAxes(value);
      else if (member == "buttons") ReadButtons(value);
      else if (member == "gamepad") ReadGamepad(value);
      else Fail(member, "unknown entry (expected \"axes\", \"buttons\" or \"gamepad\")");
    }
  }

  void Fail(const std::string& entry, const std::string& problem) {
    std::string line = source_ + ": " + (entry.empty() ? "" : entry + ": ") + problem;
    // Logged before the next line moves the text away.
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
      // A missing side stays empty and a faulty one keeps its good keys: {"positive": ["d",
      // "nope"]} binds D to the positive side and nothing to the negative, and adds one error.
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

  void ReadGamepad(const Json& gamepad) {
    if (!gamepad.is_object()) return Fail("gamepad", "must be an object of controller button: key name");
    for (const auto& [button, key] : gamepad.items()) {
      const std::string entry = "gamepad." + button;
      // The type is tested first because get<std::string>() throws on a value that is not a
      // string.
      std::optional<Key> k = key.is_string() ? KeyFromName(key.get<std::string>()) : std::nullopt;
      // The second condition does the binding itself; its false result means the button name was
      // refused and nothing was stored.
      if (!k) Fail(entry, "must be a key name");
      else if (!out_.BindGamepadButton(button, *k)) Fail(entry, "unknown controller button");
    }
  }

  std::vector<Key> ReadKeys(const Json& list, const std::string& entry) {
    std::vector<Key> keys;
    if (!list.is_array()) {
      Fail(entry, "must be a list of key names");
      return keys;
    }
    for (size_t i = 0; i < list.size(); ++i) {
      // Points the message at one element: the second key of Jump is "buttons.Jump[1]".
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
  // The previous bindings go even when the file cannot be opened, so the object holds nothing but
  // the error of this load.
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
  // The last argument switches exceptions off: malformed text gives a discarded value, tested
  // below, instead of a throw.
  Json root = Json::parse(text.begin(), text.end(), nullptr, false);
  if (root.is_discarded()) {
    reader.Fail("", "not valid JSON");
    return false;
  }
  reader.Read(root);
  // The reset above emptied errors_ too, so the result speaks for this load alone.
  return errors_.empty();
}

// Appends without looking for an entry of the same name; RebindAxis is the one that replaces keys.
void InputBindings::BindAxis(const std::string& name, std::vector<Key> positive,
                             std::vector<Key> negative) {
  axes_.push_back({name, std::move(positive), std::move(negative)});
}

void InputBindings::BindButton(const std::string& name, std::vector<Key> keys) {
  buttons_.push_back({name, std::move(keys)});
}

const std::vector<std::string>& InputBindings::GamepadButtonNames() {
  static const std::vector<std::string> names = {"a",         "b",          "x",        "y",
                                                 "back",      "start",      "leftshoulder", "rightshoulder",
                                                 "leftstick", "rightstick", "dpup",     "dpdown",
                                                 "dpleft",    "dpright"};
  return names;
}

std::optional<Key> InputBindings::GamepadKey(std::string_view button) const {
  for (const GamepadBinding& g : gamepad_)
    if (g.button == button) return g.key;
  return std::nullopt;
}

bool InputBindings::RebindButton(const std::string& name, std::vector<Key> keys) {
  // The comma expression stores the keys and then returns true, ending at the first entry of that
  // name.
  for (ButtonBinding& b : buttons_)
    if (b.name == name) return b.keys = std::move(keys), true;
  return false;
}

bool InputBindings::RebindAxis(const std::string& name, bool positive, std::vector<Key> keys) {
  // The conditional picks the list itself, not a copy, so the assignment changes one side and
  // leaves the other as it was.
  for (AxisBinding& a : axes_)
    if (a.name == name) return (positive ? a.positive : a.negative) = std::move(keys), true;
  return false;
}

bool InputBindings::BindGamepadButton(const std::string& button, Key key) {
  const auto& names = GamepadButtonNames();
  if (std::find(names.begin(), names.end(), button) == names.end()) return false;
  // One entry per button: binding "a" to space and then to return leaves a single entry holding
  // return. GamepadKey can therefore stop at its first match.
  for (GamepadBinding& g : gamepad_)
    if (g.button == button) return g.key = key, true;
  gamepad_.push_back({button, key});
  return true;
}

void InputBindings::UnbindGamepadKey(Key key) {
  // Several buttons may share a key, so this can remove more than one entry.
  std::erase_if(gamepad_, [key](const GamepadBinding& g) { return g.key == key; });
}

// Writes canonical key names, so a key loaded as "enter" is saved as "return". "axes" and
// "buttons" are written even when empty, "gamepad" only when it has entries; LoadText accepts both
// forms.
std::string InputBindings::ToText() const {
  const auto names = [](const std::vector<Key>& keys) {
    Json list = Json::array();
    for (Key k : keys) list.push_back(std::string(KeyName(k)));
    return list;
  };
  Json root = Json::object();
  root["axes"] = Json::object();
  // Json reads a braced list of pairs that each start with a string as an object, so this makes
  // the two named members.
  for (const AxisBinding& a : axes_) root["axes"][a.name] = {{"positive", names(a.positive)}, {"negative", names(a.negative)}};
  root["buttons"] = Json::object();
  for (const ButtonBinding& b : buttons_) root["buttons"][b.name] = names(b.keys);
  if (!gamepad_.empty()) {
    root["gamepad"] = Json::object();
    for (const GamepadBinding& g : gamepad_) root["gamepad"][g.button] = std::string(KeyName(g.key));
  }
  return root.dump(2) + "\n";
}

std::string InputBindings::PlayerFile() { return Paths::ConfigDir() + "/bindings.json"; }

bool InputBindings::SavePlayerFile() const { return Paths::WriteFileAtomically(PlayerFile(), ToText()); }

void InputBindings::RegisterNames() const {
  for (const auto& axis : axes_) Input::RegisterAxis(axis.name);
  for (const auto& button : buttons_) Input::RegisterButton(button.name);
}

void InputBindings::Apply() const {
  for (const auto& axis : axes_) {
    // Both sides are checked because one value stands for the whole axis: a change on either side
    // means working it out again from all its keys.
    if (!AnyChanged(axis.positive) && !AnyChanged(axis.negative)) continue;
    // With "d" positive and "a" negative: holding both gives 1 - 1 = 0, and letting go of "d" then
    // gives 0 - 1 = -1.
    float value = (AnyHeld(axis.positive) ? 1.0f : 0.0f) - (AnyHeld(axis.negative) ? 1.0f : 0.0f);
    Input::SetAxis(axis.name, value);
  }
  // The state comes from all the keys, not from the edge: releasing one of two held keys feeds
  // true again, and the button stays down.
  for (const auto& button : buttons_)
    if (AnyChanged(button.keys)) Input::SetButton(button.name, AnyHeld(button.keys));
}

}  // namespace engine
