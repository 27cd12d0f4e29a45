#pragma once
// The game asking the application to end (the menu's quit button); the
// frame loop ends the run after the frame in which it was asked.
namespace engine {

class AppLifetime {
 public:
  static void RequestQuit() { requested_ = true; }
  static bool QuitRequested() { return requested_; }
  static void Reset() { requested_ = false; }

 private:
  static inline bool requested_ = false;
};

}  // namespace engine
