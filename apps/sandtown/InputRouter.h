#pragma once
// Where the game's input events go, window or not: the open console takes
// them all (the backquote key opens and closes it); otherwise keys, mouse,
// touches and controllers feed the game's input, and typed text the field
// being edited. The window hands it SDL's events; a replay hands it the ones
// recorded, and an observer (the recorder) sees each event as it comes.
#include <SDL.h>

#include <functional>

#include "engine/input/SdlInput.h"

namespace engine {
class ConsoleSession;
}  // namespace engine

namespace sandtown {

class InputRouter {
 public:
  using Observer = std::function<void(const SDL_Event& event)>;

  /// True for the events the router takes (input, not the window's own).
  static bool IsInputEvent(const SDL_Event& event);

  void Handle(const SDL_Event& event);
  void SetConsole(engine::ConsoleSession* session) { console_ = session; }
  bool consoleOpen() const;
  void SetObserver(Observer observer) { observer_ = std::move(observer); }
  engine::SdlInput& input() { return input_; }

 private:
  bool HandleConsole(const SDL_Event& event);
  void HandleEditingKey(const SDL_KeyboardEvent& key);

  engine::SdlInput input_;
  engine::ConsoleSession* console_ = nullptr;
  Observer observer_;
};

}  // namespace sandtown
