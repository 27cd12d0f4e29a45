#pragma once
// Console commands that move the player about, for testing and the demo:
//   tp X Y Z     teleport the player (and what it holds) there
//   lookat PATH  turn the view at once to face an object's centre
namespace game {

/// Registers the commands once; later calls do nothing.
void RegisterPlayerCommands();

}  // namespace game
