/*
 * Steps one layer through time. Each Advance moves the current state and any incoming one,
 * collects the events they passed, completes a finished cross-fade and only then looks for a
 * transition to start. Times run on across loops instead of wrapping, which lets events and exit
 * times be worked out from plain differences. Reset or Play has to come before the first Advance,
 * because `state` starts at -1.
 */
#include "engine/anim/AnimatorLayerState.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimatorParameters.h"

namespace engine {
namespace {

// A huge step over a very short looping clip fires at most this many passes.
constexpr double kMaxPasses = 64;

// The index is not checked: it must be a real state, never the -1 that stands for none.
const AnimatorState& StateAt(const AnimatorLayer& layer, int index) {
  return layer.states[static_cast<size_t>(index)];
}

// Events with from < k * length + time <= to for every pass k playback went
// through; on the first step of a state an event at its start time fires too.
void CollectEvents(const AnimatorState& s, double from, double to, bool fromStart, int layerIndex, int serial,
                   std::vector<FiredEvent>& out) {
  // Written as !(to > from) so that a paused or backward step, or a NaN time, fires nothing.
  if (!s.clip || s.clip->events.empty() || !(to > from)) return;
  double length = s.length();
  double firstPass = 0, lastPass = 0;
  if (s.loop()) {
    // With length 2, a step from 1.5 to 4.2 covers passes 0 to 2. An event at 0.5 then falls at
    // 0.5, 2.5 and 4.5, and only 2.5 lies within the step.
    firstPass = std::floor(from / length);
    lastPass = std::min(std::floor(to / length), firstPass + kMaxPasses);
  }
  for (double k = firstPass; k <= lastPass; ++k) {
    for (const auto& e : s.clip->events) {
      // An event marked beyond the clip's end is pulled back to the end, so it can still fire.
      double at = k * length + std::min<double>(e.time, length);
      if ((at > from || (fromStart && at == from)) && at <= to) out.push_back({layerIndex, serial, s.clip.get(), &e});
    }
  }
}

}  // namespace

void AnimatorLayerState::Reset(const AnimatorLayer& layer) {
  weight = layer.weight;
  Play(layer, layer.defaultState, 0);
}

// Drops any cross-fade in progress and marks the state fresh, so that an event exactly at the
// starting point still fires.
void AnimatorLayerState::Play(const AnimatorLayer& layer, int stateIndex, float normalizedTime) {
  state = stateIndex;
  time = static_cast<double>(normalizedTime) * StateAt(layer, stateIndex).length();
  next = -1;
  fadeElapsed = fadeDuration = 0;
  fresh = true;
  ++serial;
}

float AnimatorLayerState::fadeProgress() const {
  if (next < 0) return 0;
  return fadeDuration > 0 ? std::clamp(fadeElapsed / fadeDuration, 0.0f, 1.0f) : 1.0f;
}

void AnimatorLayerState::Advance(const AnimatorLayer& layer, float delta, AnimatorParameters& params, bool fire,
                                 int layerIndex, std::vector<FiredEvent>& events) {
  const AnimatorState& current = StateAt(layer, state);
  double before = time;
  time += static_cast<double>(delta) * current.speed;
  if (fire) CollectEvents(current, before, time, fresh, layerIndex, serial, events);
  // A step of zero length keeps the state fresh, so its start event waits for the first real
  // movement.
  fresh = fresh && time == before;
  if (next >= 0) {
    const AnimatorState& incoming = StateAt(layer, next);
    before = nextTime;
    nextTime += static_cast<double>(delta) * incoming.speed;
    if (fire) CollectEvents(incoming, before, nextTime, nextFresh, layerIndex, serial, events);
    nextFresh = nextFresh && nextTime == before;
    // The fade runs on the step's own time, unaffected by the speed of either state.
    fadeElapsed += delta;
    if (fadeElapsed < fadeDuration) return;  // no transition interrupts a cross-fade
    // The incoming state carries on from the time it reached during the fade. `serial` stays the
    // same, so events collected above remain valid, and a new transition may start within this
    // same step.
    state = next;
    time = nextTime;
    fresh = nextFresh;
    next = -1;
    fadeElapsed = fadeDuration = 0;
  }
  for (const auto& t : layer.transitions) {
    // List order is priority: the first match wins. The self-transition flag matters only for "any
    // state" entries; one that names its own state as both ends is always eligible.
    bool fromHere = t.from == state || (t.from < 0 && (t.to != state || t.canTransitionToSelf));
    if (!fromHere || (t.exitTime >= 0 && !ExitTimeReached(layer, t)) || !params.Holds(t)) continue;
    params.ConsumeTriggers(t);
    Start(layer, t);
    return;
  }
}

bool AnimatorLayerState::ExitTimeReached(const AnimatorLayer& layer, const AnimatorTransition& t) const {
  const AnimatorState& s = StateAt(layer, state);
  // On a loop, 3.95 passes meet an exit time of 0.9 through their fraction 0.95. An exit time of 2
  // is compared with the total, so it waits for two full passes.
  double normalized = time / s.length();
  // On a looping state an exit time below 1 comes round on every pass.
  if (s.loop() && t.exitTime < 1) return normalized - std::floor(normalized) >= t.exitTime;
  return normalized >= t.exitTime;
}

void AnimatorLayerState::Start(const AnimatorLayer& layer, const AnimatorTransition& t) {
  double start = static_cast<double>(t.offset) * StateAt(layer, t.to).length();
  // Without a fade the switch is immediate; otherwise the old state stays current and both play
  // until Advance completes the fade.
  if (t.duration <= 0) {
    state = t.to;
    time = start;
    fresh = true;
    return;
  }
  next = t.to;
  nextTime = start;
  nextFresh = true;
  fadeDuration = t.duration;
  fadeElapsed = 0;
}

}  // namespace engine
