/*
 * Plays a pretend rewarded video as a countdown in one static state. ShowRewardedVideo fixes the
 * delay and outcome at the start, and Update must then be called to run the time down and report
 * through the callback. The state has no lock, so calls must not overlap between threads.
 */
#include "engine/platform/AdService.h"

#include <optional>

#include "engine/core/Log.h"
#include "engine/platform/RemoteSettings.h"

namespace engine {
namespace {

struct Outcome {
  float delay = 1.0f;
  bool grant = true;
};

struct AdState {
  std::optional<Outcome> configured;
  bool showing = false;
  float remaining = 0.0f;
  bool grant = true;
  AdService::Done done;
};

AdState& TheAdState() {
  static AdState state;
  return state;
}

float SaneDelay(float delay) { return delay >= 0.0f ? delay : 0.0f; }  // NaN too

// Read afresh for each accepted request, so changed settings affect the next video and not the one
// showing.
Outcome CurrentOutcome() {
  if (TheAdState().configured) return *TheAdState().configured;
  return {SaneDelay(RemoteSettings::GetFloat("ad_delay", 1.0f)), RemoteSettings::GetBool("ad_grant", true)};
}

}  // namespace

void AdService::ShowRewardedVideo(Done done) {
  AdState& state = TheAdState();
  if (state.showing) {
    Log::Warning("ads (desktop stand-in): a rewarded video is already showing; request refused");
    // Runs inside this call; the showing video keeps its own callback.
    if (done) done(false);
    return;
  }
  Outcome outcome = CurrentOutcome();
  state.showing = true;
  state.remaining = outcome.delay;
  state.grant = outcome.grant;
  state.done = std::move(done);
  Log::Info("ads (desktop stand-in): showing a rewarded video for ", outcome.delay, " s; it will ",
            outcome.grant ? "grant" : "refuse", " the reward");
}

void AdService::Update(float deltaSeconds) {
  AdState& state = TheAdState();
  if (!state.showing) return;
  // Negative or NaN deltas leave the countdown alone. A delay of 1 with steps of 0.25 ends on the
  // fourth update, and a delay of 0 on the next one.
  if (deltaSeconds > 0.0f) state.remaining -= deltaSeconds;
  if (state.remaining > 0.0f) return;
  // Clear first: the callback may start the next video.
  state.showing = false;
  // Moved to a local because a video started by the callback assigns state.done while this
  // function is still running.
  Done done = std::move(state.done);
  state.done = nullptr;
  bool granted = state.grant;
  Log::Info("ads (desktop stand-in): rewarded video finished, reward ", granted ? "granted" : "refused");
  if (done) done(granted);
}

bool AdService::IsShowing() { return TheAdState().showing; }

void AdService::Cancel() {
  AdState& state = TheAdState();
  if (state.showing) Log::Info("ads (desktop stand-in): rewarded video cancelled");
  state.showing = false;
  state.done = nullptr;
}

void AdService::ShowInterstitial() { Log::Info("ads (desktop stand-in): interstitial shown"); }

void AdService::Configure(float delaySeconds, bool grant) {
  TheAdState().configured = Outcome{SaneDelay(delaySeconds), grant};
}

void AdService::Reset() {
  TheAdState().configured.reset();
  TheAdState().showing = false;
  TheAdState().done = nullptr;
}

}  // namespace engine
