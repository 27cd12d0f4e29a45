#pragma once
// Advertising stand-in. A rewarded video "plays" for a delay counted in game
// time, then grants or refuses the reward. The delay and the outcome come from
// Configure, else from the remote settings "ad_delay" (seconds, default 1) and
// "ad_grant" (default true).
#include <functional>

namespace engine {

class AdService {
 public:
  using Done = std::function<void(bool granted)>;

  /// Starts a rewarded video; `done` is called from a later Update. While one
  /// is showing, a second request is refused at once (done(false)).
  static void ShowRewardedVideo(Done done);
  /// Advances the showing video. Pass the frame's unscaled delta, so that a
  /// paused game still finishes the video.
  static void Update(float deltaSeconds);
  static bool IsShowing();
  /// Drops the showing video without calling its callback (its owner is gone).
  static void Cancel();

  /// Logs an interstitial; nothing waits on it.
  static void ShowInterstitial();

  /// Fixes the delay and the outcome of later videos (overrides the settings).
  static void Configure(float delaySeconds, bool grant);
  /// Back to the settings' values, nothing showing.
  static void Reset();
};

}  // namespace engine
