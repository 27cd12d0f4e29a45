#pragma once
// The tags the engine itself looks for. A game names its own beside these; the
// content folder's tags.json lists every tag its files may use (TagList).
#include <string_view>

namespace engine::tags {

/// Every object's tag until content or code gives it another.
inline constexpr std::string_view kUntagged = "Untagged";
/// The camera the world is seen and heard through (Camera::main, the listener).
inline constexpr std::string_view kMainCamera = "MainCamera";
/// The player's own object: where the console measures "nearest" from.
inline constexpr std::string_view kPlayer = "Player";

}  // namespace engine::tags
