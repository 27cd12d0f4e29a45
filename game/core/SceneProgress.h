#pragma once
// Progress as the world manager reaches it at the start of a scene: the
// ProgressManager provides it.
#include "game/core/Service.h"

namespace game {

class SceneProgress : public Service<SceneProgress> {
 public:
  /// Called by the world manager before its first frame.
  virtual void InitScene() = 0;

 protected:
  ~SceneProgress() = default;
};

}  // namespace game
