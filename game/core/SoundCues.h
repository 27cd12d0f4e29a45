#pragma once
// The town's shared sounds as the modules below the effects play them: the
// sound bank (AudioManager) provides it, so a purchase rings the till without
// the bank's header.
#include "game/core/Service.h"

namespace game {

class SoundCues : public Service<SoundCues> {
 public:
  /// The till's ring, heard everywhere.
  virtual void PlayCash() = 0;

 protected:
  ~SoundCues() = default;
};

}  // namespace game
