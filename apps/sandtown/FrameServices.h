#pragma once
// Engine services that run at the start of every frame of the game: input
// turns the fed events into this frame's state, and the advertising stand-in
// counts down a showing video.
#include "engine/core/WorldSystem.h"

namespace sandtown {

class InputService : public engine::WorldSystem {
 public:
  void BeginFrame(float unscaledDelta) override;
};

class AdvertisingService : public engine::WorldSystem {
 public:
  /// Unscaled, so that a paused game still finishes a video.
  void BeginFrame(float unscaledDelta) override;
};

}  // namespace sandtown
