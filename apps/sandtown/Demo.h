#pragma once
// The headless demo: the road from launch to a playable town, as a player
// takes it. It watches the scenes come and go (start, boot, menu), presses
// the menu's play button through the console, sees the loading screen come
// up, and waits in the town until the screen is gone. Each step is printed:
// "scene N NAME" as each scene becomes the active one, then "press play",
// "loading screen" and "town ready". Then the console plays the town tour
// (content/demo/town-tour.txt), which says what the player does and checks
// that it happened; a town without a player gets a fly-over instead.
#include <cstdint>
#include <string>

namespace engine {
class Console;
}

namespace sandtown {

class Demo {
 public:
  static constexpr int kMenuScene = 2;
  static constexpr int kTownScene = 3;
  /// Frames the menu shows before play is pressed.
  static constexpr int kFramesOnMenu = 30;
  /// Frames without any step after which the demo gives up (20 s at 60 Hz).
  static constexpr int kStepTimeoutFrames = 1200;
  /// The fly-over of the town: this many legs of this many frames.
  static constexpr int kFlyLegs = 5;
  static constexpr int kFramesPerLeg = 120;
  static constexpr const char* kTourFile = "demo/town-tour.txt";

  explicit Demo(engine::Console& console) : console_(console) {}
  /// Takes the next step when the console has nothing left to do.
  void Update();
  bool done() const { return done_; }

 private:
  void Step(const std::string& line);
  bool SceneChanged();
  void FlyOver();
  void StartTour();
  void OnMenu();
  void OnTown();

  engine::Console& console_;
  int sceneIndex_ = -2;  // the active scene last printed; -2 before the first
  int64_t sceneFrame_ = 0;
  int64_t stepFrame_ = 0;
  bool pressedPlay_ = false;
  bool sawLoading_ = false;
  bool townReady_ = false;
  int legsFlown_ = 0;
  bool touring_ = false;
  bool done_ = false;
};

}  // namespace sandtown
