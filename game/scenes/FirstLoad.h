#pragma once
// A marker in the town (or a district of it): the first one to start after
// the town is made dismisses the loading screen; every one counts itself in
// the world manager's firstLoad.
#include "engine/core/Component.h"

namespace game {

class FirstLoad : public engine::Behaviour {
  ENGINE_CLASS(FirstLoad, engine::Behaviour)

 protected:
  void OnStart() override;
};

}  // namespace game
