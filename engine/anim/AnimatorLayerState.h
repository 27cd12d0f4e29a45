#pragma once
// Playback of one layer of an animator: the current state and its time, the
// cross-fade into the next state, and the transitions between them.
#include <vector>

#include "engine/anim/AnimatorController.h"

namespace engine {

class AnimatorParameters;

/// An event that playback passed this frame.
struct FiredEvent {
  int layer = 0;
  int serial = 0;  // the layer's play serial when it was passed
  const AnimationClip* clip = nullptr;
  const AnimationEvent* event = nullptr;
};

class AnimatorLayerState {
 public:
  int state = -1;
  double time = 0;  // seconds into the current state, counting every pass
  int next = -1;    // state being faded in, or -1
  double nextTime = 0;
  float fadeDuration = 0;
  float fadeElapsed = 0;
  float weight = 1;
  int serial = 0;  // bumped whenever playback jumps, so pending events of the old playback are dropped
  bool fresh = false;      // the current state has not moved since it was entered
  bool nextFresh = false;

  /// Back to the layer's default state at time 0.
  void Reset(const AnimatorLayer& layer);
  /// Jumps to `stateIndex` at `normalizedTime` (2.5: half-way through the third pass).
  void Play(const AnimatorLayer& layer, int stateIndex, float normalizedTime);
  /// Moves playback on by `delta` seconds: passed events go to `events` when
  /// `fire`, a finished cross-fade completes, and the first transition whose
  /// conditions hold starts (consuming its triggers).
  void Advance(const AnimatorLayer& layer, float delta, AnimatorParameters& params, bool fire, int layerIndex,
               std::vector<FiredEvent>& events);

  bool inTransition() const { return next >= 0; }
  /// 0 at the start of a cross-fade, 1 at its end.
  float fadeProgress() const;

 private:
  bool ExitTimeReached(const AnimatorLayer& layer, const AnimatorTransition& t) const;
  void Start(const AnimatorLayer& layer, const AnimatorTransition& t);
};

}  // namespace engine
