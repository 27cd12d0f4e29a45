#pragma once
// The loading screen on the boot object: it covers every scene change, picks
// a background and a sliding figure for each load, and plays its music. The
// destination scene dismisses it by clearing IsLoading.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/core/LoadingScreen.h"

namespace engine {
class AudioSource;
class CanvasGroup;
}  // namespace engine

namespace game {

class Loader : public engine::Behaviour, public LoadingScreen {
  ENGINE_CLASS(Loader, engine::Behaviour)

 public:
  static inline engine::Ref<Loader> Instance;

  engine::Ref<engine::CanvasGroup> group;
  std::vector<engine::Ref<engine::SceneObject>> backgrounds;
  std::vector<engine::Ref<engine::SceneObject>> vorns;
  engine::Ref<engine::SceneObject> loadingIcon;
  float slideSpeed = 0.1f;
  engine::Vec3 backR{0};
  engine::Ref<engine::SceneObject> backG;
  engine::Ref<engine::SceneObject> vorn;
  bool IsLoading = false;
  engine::Ref<engine::AudioSource> aud;

  /// Loads scene `index` behind the loading screen after `delay` seconds;
  /// ignored while a load is pending.
  void StartLoading(int index, int delay) override;
  /// Picks the background and figure of the coming load.
  void SelectScene();

  void OnFrame() override;

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;

 private:
  engine::Sequence LoadAfter(int index, int delay);
  void Animate(float dt);
};

}  // namespace game
