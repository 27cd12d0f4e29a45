#pragma once
// The long-lived progress component on the boot object: the settings the menu
// applies and the town reads, the death count, the moves between the menu and
// the town behind the loading screen, and two usage events.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/core/SceneProgress.h"

namespace game {

class ProgressManager : public engine::Behaviour, public SceneProgress {
  ENGINE_CLASS(ProgressManager, engine::Behaviour)

 public:
  static inline engine::Ref<ProgressManager> Instance;

  static constexpr int kMenuScene = 2;
  static constexpr int kTownScene = 3;

  int deaths = 0;
  float drawDistanceMultiplyer = 1;
  float sensitivity = 11;
  int qualityLevel = 0;
  bool ShowFps = false;
  bool SMKs = false;
  engine::Vec2 maxRes{0};
  bool shadowStatus = true;

  /// Called by the world manager before its first frame; changes nothing.
  void InitScene() override;
  /// Counts a death and reloads the town at once behind the loading screen.
  void Restart();
  /// The town, 2 s after the loading screen comes up.
  void LoadGameScene();
  /// The menu, 2 s after the loading screen comes up.
  void LoadMenuScene();
  /// Sets the engine's quality level and the draw-distance factor.
  void SetQuality(int id, float drawDist);
  void ReportFoundCassette();
  void ReportGunPurchase(std::string gunName);

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;

 private:
  static void StartLoading(int index, int delay);
};

}  // namespace game
