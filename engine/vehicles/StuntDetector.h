#pragma once
// Watches a car for stunts and scores them: jumps (airtime and distance),
// flips and rolls in the air, wheelies and drifts. While a stunt runs its line
// is in `stuntText`; when it ends well its points go onto the running total and
// `onScore` hears the new total. A drift longer than `driftModeDistance` sets
// `driftMode` until the drift ends.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class VehicleController;

class StuntDetector : public Behaviour {
  ENGINE_CLASS(StuntDetector, Behaviour)

 public:
  struct Stunt {
    std::string name;
    float progress = 0;  ///< seconds, metres or turns, by stunt
    int count = 0;
  };

  // Tuning (content).
  float minAirTime = 0.4f;         ///< seconds of air before it is a jump
  float jumpPointsPerMetre = 10;
  float flipPoints = 500;          ///< per full turn about the pitch or roll axis
  float driftAngle = 15;           ///< degrees between heading and motion that make a drift
  float driftMinSpeed = 6;         ///< m/s
  float driftEndDelay = 0.4f;      ///< seconds without sliding that end a drift
  float driftPointsPerMetre = 5;
  float driftModeDistance = 30;    ///< metres of one drift that start drift mode
  float wheelieMinTime = 0.5f;
  float wheeliePointsPerSecond = 50;
  float wheelieMinSpeed = 3;
  // Labels of the stunt lines (content).
  std::string jumpLabel = "Air";
  std::string flipLabel = "Flip";
  std::string rollLabel = "Roll";
  std::string driftLabel = "Drift";
  std::string wheelieLabel = "Wheelie";

  // State.
  std::string stuntText;
  bool drifting = false;
  bool driftMode = false;
  float score = 0;                 ///< running total
  float driftPoints = 0;           ///< points of the current drift
  float driftDistance = 0;         ///< metres of the current drift
  float airTime = 0;
  std::vector<Stunt> stunts;       ///< stunts under way
  /// Told the running total each time points are added to it.
  std::function<void(float total)> onScore;

  /// Total and drift points to 0 and the current stunts forgotten.
  void ResetScore();
  /// Ends the current drift without scoring it; drift mode off.
  void ClearDrift();

  void OnPhysicsStep() override;

 protected:
  void OnCreate() override;
  void OnDisable() override;

 private:
  void TrackAir(float step);
  void Land();
  void TrackDrift(float step);
  void EndDrift();
  void TrackWheelie(float step);
  void AddPoints(float points);
  Stunt& Running(const std::string& name);
  void Drop(const std::string& name);
  void WriteText();

  Ref<VehicleController> vehicle_;
  bool airborne_ = false;
  Vec3 takeOff_{0};
  Vec3 pitchRollTurns_{0};   // radians turned about the body's x and z since take-off
  float noSlideTime_ = 0;
  float wheelieTime_ = 0;
};

}  // namespace engine
