#pragma once
// A rotorcraft on a rigid body. The engine force spools toward what the
// collective asks and lifts along the body's up axis, thinned by the air's
// density with height; the cyclic tilts the body (so the lift pulls it along),
// the pedals set its turn rate, and drag with angular damping keeps it calm
// enough to fly with a thumb. The collective's middle holds the height the
// craft is at. With nobody at the controls it sinks gently to the ground and
// winds its engine down there. Switched off, it gives no lift at all.
#include <string>

#include "engine/core/Component.h"

namespace engine {

class RigidBody;
class SceneObject;

class HeliController : public Behaviour {
  ENGINE_CLASS(HeliController, Behaviour)

 public:
  /// Found on the object at creation when unset.
  Ref<RigidBody> rigidBody;
  /// True while someone flies it: only then are the sticks read.
  bool controlsEnabled = false;
  /// The point the helicopter's camera follows.
  Ref<SceneObject> cameraPoint;
  /// Newtons of rotor thrust now, and at most.
  float engineForce = 0;
  float maxEngineForce = 30000;
  /// Set by the rotor while its blades strike something.
  bool bladesHitting = false;

  // The sticks' virtual axes.
  std::string collectiveAxis = "Vertical2";  ///< up climbs, down descends
  std::string pedalAxis = "Horizontal2";     ///< turn about the vertical axis
  std::string rollAxis = "Horizontal3";      ///< positive tilts right
  std::string pitchAxis = "Vertical3";       ///< positive tilts forward

  // Tuning (content).
  float spoolRate = 0.5f;            ///< shares of the maximum force per second, spooling up
  float spoolDownRate = 1.2f;        ///< the same, winding down (the blades' pitch drops at once)
  float idleDownRate = 0.05f;        ///< the same, idling down on the ground with nobody at the controls
  float descentRate = 8;             ///< m/s of sinking at the stick's bottom
  float hoverHold = 1.5f;            ///< per second: how firmly the middle cancels vertical speed
  float densityHeight = 800;         ///< metres over which the air thins by a factor e
  float maxTilt = 25;                ///< degrees of tilt at full cyclic
  float tiltResponse = 3;            ///< per second: how fast the tilt follows the stick
  float turnRate = 70;               ///< degrees per second at full pedal
  float turnResponse = 3;            ///< per second: how fast the turn follows the pedal
  float angularDamping = 6;          ///< per second: share of unwanted spin removed
  float drag = 0.15f;                ///< share of the horizontal speed lost per second
  float verticalDrag = 0.6f;         ///< share of the vertical speed lost per second
  float hitSpin = 0.4f;              ///< rad/s² of spin per unit of turn impulse
  float sinkRate = 2.5f;             ///< m/s of the descent with nobody at the controls
  float groundProbe = 2;             ///< metres below the body within which it counts as landed
  int groundMask = -5;               ///< layers it lands on (all but "Ignore Raycast")

  /// Spins the helicopter about its vertical axis, for this physics step (a blade strike).
  void AddTurnImpulse(float force);
  /// Current over maximum engine force.
  float PowerFraction() const;
  /// Air density where the craft is, 1 at height 0.
  float AirDensity() const;
  /// The engine force that holds the vertical speed at `climbRate` here and at this tilt.
  float ForceForClimb(float climbRate) const;
  /// The engine force the controls (or their absence) ask for now.
  float TargetForce() const;
  /// Something solid lies within `groundProbe` under the body.
  bool NearGround() const;

  void OnPhysicsStep() override;

 protected:
  void OnCreate() override;

 private:
  struct Sticks {
    float collective = 0, pedal = 0, roll = 0, pitch = 0;
  };
  Sticks ReadSticks() const;
  void Lift();
  void Steer(const Sticks& sticks, float step);
  void Drag();

  float spin_ = 0;  // turn impulse of this step
};

}  // namespace engine
