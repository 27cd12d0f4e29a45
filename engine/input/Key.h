#pragma once
// Keyboard keys and mouse buttons, with the names the console and the key
// bindings use ("space", "left", "f11", "mouse0"...).
#include <optional>
#include <string_view>

namespace engine {

enum class Key {
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  Space, Return, Escape, Tab, Backspace, Delete, Insert, Home, End, PageUp, PageDown,
  Up, Down, Left, Right,
  LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Minus, Equals, LeftBracket, RightBracket, Backslash, Semicolon, Quote, Backquote,
  Comma, Period, Slash,
  Mouse0, Mouse1, Mouse2, Mouse3, Mouse4,
  Count
};

inline constexpr int kKeyCount = static_cast<int>(Key::Count);
inline constexpr int kMouseButtonCount = 5;

/// The key with this name; case, spaces and underscores are ignored
/// ("Left Shift" = "leftshift"). A few aliases: "enter", "esc", "ctrl"...
std::optional<Key> KeyFromName(std::string_view name);

/// The canonical (lower-case) name of a key.
std::string_view KeyName(Key key);

/// Mouse button 0 (left), 1 (right), 2 (middle)... as a key.
std::optional<Key> MouseButtonKey(int button);

}  // namespace engine
