#pragma once
// The loading screen as the modules below the scene flow reach it: the scene
// flow's Loader provides it, so progress loads a scene without knowing the
// scene flow's classes.
#include "game/core/Service.h"

namespace game {

class LoadingScreen : public Service<LoadingScreen> {
 public:
  /// Loads scene `index` behind the loading screen after `delay` seconds;
  /// ignored while a load is pending.
  virtual void StartLoading(int index, int delay) = 0;

 protected:
  ~LoadingScreen() = default;
};

}  // namespace game
