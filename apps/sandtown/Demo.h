#pragma once
// The headless demo: from the start scene it follows the build list to its
// end, entering each scene in turn (after the previous one loaded and ran a
// few frames) and printing "scene N NAME" for each. It drives the console, so
// it waits and loads exactly as a script would.
namespace engine {
class Console;
}

namespace sandtown {

class Demo {
 public:
  static constexpr int kFramesPerScene = 30;

  explicit Demo(engine::Console& console) : console_(console) {}
  /// Takes the next step when the console has nothing left to do.
  void Update();
  bool done() const { return done_; }

 private:
  void Enter();

  engine::Console& console_;
  int next_ = -1;  // the build index to load next; -1 before the start scene is printed
  bool loading_ = false;
  bool done_ = false;
};

}  // namespace sandtown
