/*
 * Carries settings and the death count between scenes and starts the moves between menu and town.
 * While it lives it is reachable through Instance and through the SceneProgress interface it
 * provides. Scene changes all pass through StartLoading, which hands them to the current loading
 * screen.
 */
#include "game/economy/ProgressManager.h"

#include "engine/core/Log.h"
#include "engine/platform/Analytics.h"
#include "engine/render/QualitySettings.h"
#include "engine/ui/Screen.h"
#include "game/core/LoadingScreen.h"
#include "game/core/TimeKeeper.h"

namespace game {

ENGINE_REGISTER(ProgressManager) {
  using Self = ProgressManager;
  type.Field("deaths", &Self::deaths)
      .Field("drawDistanceMultiplyer", &Self::drawDistanceMultiplyer)
      .Field("sensitivity", &Self::sensitivity)
      .Field("qualityLevel", &Self::qualityLevel)
      .Field("ShowFps", &Self::ShowFps)
      .Field("SMKs", &Self::SMKs)
      .Field("maxRes", &Self::maxRes)
      .Field("shadowStatus", &Self::shadowStatus)
      .Method("InitScene", &Self::InitScene)
      .Method("Restart", &Self::Restart)
      .Method("LoadGameScene", &Self::LoadGameScene)
      .Method("LoadMenuScene", &Self::LoadMenuScene)
      .Method("SetQuality", &Self::SetQuality)
      .Method("ReportFoundCassette", &Self::ReportFoundCassette)
      .Method("ReportGunPurchase", &Self::ReportGunPurchase);
}

void ProgressManager::OnCreate() {
  Instance = this;
  Provide(*this);
}

// Takes the screen size found at start, replacing the zero default.
void ProgressManager::OnStart() { maxRes = engine::Screen::size(); }

void ProgressManager::OnDestroy() {
  // Leaves Instance alone if another manager has already taken it over.
  if (Instance == this) Instance = nullptr;
  Withdraw();
}

void ProgressManager::InitScene() {}

void ProgressManager::Restart() {
  // The death came in slow motion: all of it ends, the physics step and the
  // pitch included, before the town starts again.
  TimeKeeper::ReleaseAll(world());
  // Counted before loading is asked for, and held in a plain member that this class does not
  // store.
  ++deaths;
  engine::Log::Info("Deaths: ", deaths);
  StartLoading(kTownScene, 0);
}

void ProgressManager::LoadGameScene() { StartLoading(kTownScene, 2); }

void ProgressManager::LoadMenuScene() { StartLoading(kMenuScene, 2); }

void ProgressManager::SetQuality(int id, float drawDist) {
  engine::QualitySettings::SetQualityLevel(id);
  // Only the engine's level and this factor change; the qualityLevel field keeps its value.
  drawDistanceMultiplyer = drawDist;
}

void ProgressManager::ReportFoundCassette() { engine::Analytics::Event("Cassette Found"); }

void ProgressManager::ReportGunPurchase(std::string gunName) { engine::Analytics::Event("Bought Gun: " + gunName); }

void ProgressManager::StartLoading(int index, int delay) {
  // With no loading screen present the request is dropped and the current scene stays.
  if (LoadingScreen* screen = LoadingScreen::Current()) screen->StartLoading(index, delay);
}

}  // namespace game
