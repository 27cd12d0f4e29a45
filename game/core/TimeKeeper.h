#pragma once
// The game's ways of holding time, over the world's time control: a screen up
// stops time, slow motion and dying slow it with the sound pitched down and
// the view turning at half its rate. Whatever is held, the time scale, the
// physics step, the pitch and the view's sensitivity factor are worked out
// from all of it together, here and nowhere else.
//
// What wins: a screen up stops time whatever slows it, and closing one leaves
// time stopped while another is up; a slow motion held under the pause screen
// comes back at its own scale when the game goes on (the map, the stunt help
// and a picture end it as they open and close); slowing holds multiply (dying
// in slow motion is slower still).
#include <string>
#include <string_view>

namespace engine {
class Component;
class World;
}  // namespace engine

namespace game {

class TimeKeeper {
 public:
  static constexpr float kSlowPitch = 0.7f;     // the mixer's "MyPitch" while time is slowed
  static constexpr float kSlowViewRate = 0.5f;  // the view turns at half its rate while slowed

  /// A screen up that stops time until it is let go (pause, map, stunt help, picture view).
  static void Stop(const engine::Component& screen, std::string what);
  /// Time, physics, sound and view slowed by `scale` until let go (slow motion, dying).
  static void Slow(const engine::Component& holder, std::string what, float scale);
  static void Release(const engine::Component& holder, std::string_view what);
  /// Lets go of everything: the town is left for the menu or started again.
  static void ReleaseAll(engine::World& world);
  static bool Holds(const engine::Component& holder, std::string_view what);
  /// A screen stops time now.
  static bool Stopped(const engine::World& world);
  /// What the view's sensitivity is multiplied by now.
  static float ViewFactor(const engine::World& world);

 private:
  static void Hook(engine::World& world);
};

}  // namespace game
