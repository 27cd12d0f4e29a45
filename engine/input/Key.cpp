/*
 * Translates between keys and their names in both directions from one list, kNames. The first
 * lookup builds a hash map for names and an array for keys, and later lookups share them
 * unchanged. Names given by callers are normalised before the search but those in the list are
 * not, so an entry has to be written in normalised form to be found.
 */
#include "engine/input/Key.h"

#include <array>
#include <string>
#include <unordered_map>

namespace engine {
namespace {

// The view points at a string literal, so the names KeyName hands out stay valid for the whole
// run.
struct KeyNameEntry {
  Key key;
  std::string_view name;
};

// The first entry for a key gives its canonical name; later ones are aliases.
constexpr KeyNameEntry kNames[] = {
    {Key::A, "a"}, {Key::B, "b"}, {Key::C, "c"}, {Key::D, "d"}, {Key::E, "e"},
    {Key::F, "f"}, {Key::G, "g"}, {Key::H, "h"}, {Key::I, "i"}, {Key::J, "j"},
    {Key::K, "k"}, {Key::L, "l"}, {Key::M, "m"}, {Key::N, "n"}, {Key::O, "o"},
    {Key::P, "p"}, {Key::Q, "q"}, {Key::R, "r"}, {Key::S, "s"}, {Key::T, "t"},
    {Key::U, "u"}, {Key::V, "v"}, {Key::W, "w"}, {Key::X, "x"}, {Key::Y, "y"},
    {Key::Z, "z"},
    {Key::Alpha0, "0"}, {Key::Alpha1, "1"}, {Key::Alpha2, "2"}, {Key::Alpha3, "3"},
    {Key::Alpha4, "4"}, {Key::Alpha5, "5"}, {Key::Alpha6, "6"}, {Key::Alpha7, "7"},
    {Key::Alpha8, "8"}, {Key::Alpha9, "9"},
    {Key::Space, "space"}, {Key::Return, "return"}, {Key::Escape, "escape"},
    {Key::Tab, "tab"}, {Key::Backspace, "backspace"}, {Key::Delete, "delete"},
    {Key::Insert, "insert"}, {Key::Home, "home"}, {Key::End, "end"},
    {Key::PageUp, "pageup"}, {Key::PageDown, "pagedown"},
    {Key::Up, "up"}, {Key::Down, "down"}, {Key::Left, "left"}, {Key::Right, "right"},
    {Key::LeftShift, "leftshift"}, {Key::RightShift, "rightshift"},
    {Key::LeftControl, "leftcontrol"}, {Key::RightControl, "rightcontrol"},
    {Key::LeftAlt, "leftalt"}, {Key::RightAlt, "rightalt"},
    {Key::F1, "f1"}, {Key::F2, "f2"}, {Key::F3, "f3"}, {Key::F4, "f4"},
    {Key::F5, "f5"}, {Key::F6, "f6"}, {Key::F7, "f7"}, {Key::F8, "f8"},
    {Key::F9, "f9"}, {Key::F10, "f10"}, {Key::F11, "f11"}, {Key::F12, "f12"},
    {Key::Minus, "minus"}, {Key::Equals, "equals"},
    {Key::LeftBracket, "leftbracket"}, {Key::RightBracket, "rightbracket"},
    {Key::Backslash, "backslash"}, {Key::Semicolon, "semicolon"},
    {Key::Quote, "quote"}, {Key::Backquote, "backquote"},
    {Key::Comma, "comma"}, {Key::Period, "period"}, {Key::Slash, "slash"},
    {Key::Mouse0, "mouse0"}, {Key::Mouse1, "mouse1"}, {Key::Mouse2, "mouse2"},
    {Key::Mouse3, "mouse3"}, {Key::Mouse4, "mouse4"},
    // Aliases.
    {Key::Return, "enter"}, {Key::Escape, "esc"},
    {Key::LeftControl, "leftctrl"}, {Key::RightControl, "rightctrl"},
    {Key::LeftControl, "ctrl"}, {Key::LeftShift, "shift"}, {Key::LeftAlt, "alt"},
    {Key::Up, "uparrow"}, {Key::Down, "downarrow"},
    {Key::Left, "leftarrow"}, {Key::Right, "rightarrow"},
};

// Drops spaces, underscores and tabs and lowers ASCII letters without using the locale: "Page_Up"
// becomes "pageup". Other characters stay, so "page-up" matches nothing.
std::string Normalise(std::string_view name) {
  std::string out;
  out.reserve(name.size());
  for (char c : name) {
    if (c == ' ' || c == '_' || c == '\t') continue;
    out += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  }
  return out;
}

struct KeyTables {
  std::unordered_map<std::string, Key> byName;
  // Indexed by the enum value. A key without an entry in kNames would keep an empty name here.
  std::array<std::string_view, kKeyCount> names{};

  KeyTables() {
    for (const auto& entry : kNames) {
      // emplace does not overwrite: if a name were listed twice, its first key would stay.
      byName.emplace(std::string(entry.name), entry.key);
      auto& canonical = names[static_cast<size_t>(entry.key)];
      // Filled once per key, so the order of kNames matters: Return takes "return", and the later
      // "enter" goes into byName only.
      if (canonical.empty()) canonical = entry.name;
    }
  }
};

// A local static is built on the first call, so lookups also work while other static objects are
// still being initialised.
const KeyTables& Tables() {
  static const KeyTables tables;
  return tables;
}

}  // namespace

std::optional<Key> KeyFromName(std::string_view name) {
  const auto& byName = Tables().byName;
  auto it = byName.find(Normalise(name));
  if (it == byName.end()) return std::nullopt;
  return it->second;
}

std::string_view KeyName(Key key) {
  auto index = static_cast<size_t>(key);
  // The cast turns a negative value into a huge one, so this single test covers both ends;
  // Key::Count also gives an empty name.
  if (index >= static_cast<size_t>(kKeyCount)) return {};
  return Tables().names[index];
}

std::optional<Key> MouseButtonKey(int button) {
  if (button < 0 || button >= kMouseButtonCount) return std::nullopt;
  // Relies on Mouse0 to Mouse4 being consecutive in the enum: button 2 is Mouse0 + 2, Mouse2.
  return static_cast<Key>(static_cast<int>(Key::Mouse0) + button);
}

}  // namespace engine
