#pragma once
// A light traffic vehicle without physics: a navigation agent drives it round
// the town's waypoint loop (AIManager.carTargets), slowing for a few seconds
// after every waypoint, and its wheels spin with its speed. It brakes for
// whatever stands in front of it, people above all, but not for ever. Without wheels or a body
// it is a pace car: a traffic car's driver follows it, and it waits whenever
// that car falls behind.
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Collider;
class NavAgent;
class SceneObject;
}  // namespace engine

namespace game {

class Car_AI : public engine::Behaviour {
  ENGINE_CLASS(Car_AI, engine::Behaviour)

 public:
  std::vector<engine::Ref<engine::SceneObject>> wheels;  // spun about their x axis by speed
  engine::Ref<engine::NavAgent> agent;                   // on the same object
  int currTarId = -1;                                    // index into AIManager.carTargets
  // The traffic car that follows this one (set by its spawn point): this
  // vehicle stops while that car is farther behind than `leash`.
  engine::Ref<engine::SceneObject> follower;
  float leash = 12;
  // It stops while anything solid is this close in front of its nose.
  float lookAhead = 4.5f;
  float noseForward = 2.2f;
  float noseHeight = 0.8f;
  bool obstacleAhead = false;
  // Held up this long by anything but a person, it stops waiting and lets its
  // agent steer round what is in the way for a while, so that a jam clears.
  float patience = 3;
  float goRoundFor = 2;

  /// Heads for the next waypoint of the loop, at half speed for 4 s.
  void MoveToNextPoint();
  /// Doubles the agent speed again.
  void ResetSpeed();
  /// Looks ahead and waits for the follower; runs every 0.1 s.
  void CheckWay();

  void OnTriggerEnter(engine::Collider& other) override;

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnEnable() override;
  void OnFrame() override;

 private:
  /// What solid stands close in front of the nose, if anything.
  const engine::Collider* ThingAhead() const;
  bool FollowerLagging() const;
  void SpinWheels(float speed);
  void HeadForCurrentTarget();
  /// Whether what lies ahead should hold the car up this check. A person
  /// ahead always does; anything else only for `patience` seconds.
  bool HeldUp(const engine::Collider* ahead);

  float heldUpFor_ = 0;
  float goingRound_ = 0;
};

}  // namespace game
