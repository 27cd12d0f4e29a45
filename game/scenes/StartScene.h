#pragma once
// The short start scene shown at launch: after `delay` seconds it opens the
// boot scene.
#include "engine/core/Component.h"

namespace game {

class StartScene : public engine::Behaviour {
  ENGINE_CLASS(StartScene, engine::Behaviour)

 public:
  float delay = 0.5f;
  int nextScene = 1;

  /// Opens `nextScene`, replacing this one.
  void LoadNext();

 protected:
  void OnStart() override;
};

}  // namespace game
