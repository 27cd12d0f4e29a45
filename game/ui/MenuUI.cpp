#include "game/ui/MenuUI.h"

#include "engine/core/Time.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/Prefs.h"
#include "game/economy/MyPlayerPrefs.h"
#include "game/economy/ProgressManager.h"
#include "game/scenes/Loader.h"

namespace game {

ENGINE_REGISTER(MenuUI) {
  using Self = MenuUI;
  type.Method("Play", &Self::Play)
      .Method("LoadSettings", &Self::LoadSettings)
      .Method("SetQuality", &Self::SetQuality)
      .Method("ApplyResolution", &Self::ApplyResolution)
      .Method("ApplySensitivity", &Self::ApplySensitivity)
      .Method("ApplyShadows", &Self::ApplyShadows)
      .Method("ApplyFPS", &Self::ApplyFPS)
      .Method("ApplySlowMoKills", &Self::ApplySlowMoKills);
}

namespace {

using P = MyPlayerPrefs;

ProgressManager* Progress() { return ProgressManager::Instance.Get(); }

// Draw-distance multiplier of qualities 1 to 3; any other gives 0.
float DrawDistance(int id) {
  constexpr float kDrawDistance[] = {0.5f, 1.0f, 3.0f};
  return id >= 1 && id <= 3 ? kDrawDistance[id - 1] : 0;
}

}  // namespace

void MenuUI::OnStart() {
  LoadSettings();
  engine::Time::SetTimeScale(1);
  if (Loader::Instance) Loader::Instance->IsLoading = false;
}

void MenuUI::Play() {
  if (ProgressManager::Instance) ProgressManager::Instance->LoadGameScene();
}

void MenuUI::LoadSettings() {
  int memory = engine::DeviceInfo::MemoryMb();
  SetQuality(engine::Prefs::GetInt(P::Quality, P::QualityDefault(memory)));
  ApplyShadows(engine::Prefs::GetInt(P::Shadow, P::ShadowDefault(memory)) == 1);
  ApplyResolution(engine::Prefs::GetInt(P::Resolution, P::kDefaultResolution));
  ApplySensitivity(engine::Prefs::GetFloat(P::Sensitivity, P::kDefaultSensitivity));
  ApplyFPS(engine::Prefs::GetInt(P::FPS, P::kDefaultFps) == 1);
  ApplySlowMoKills(engine::Prefs::GetInt(P::SMK, P::kDefaultSmk) == 1);
}

void MenuUI::SetQuality(int id) {
  if (ProgressManager* p = Progress()) {
    p->SetQuality(id, DrawDistance(id));
    p->qualityLevel = id;
  }
  engine::Prefs::SetInt(P::Quality, id);
}

// The option is kept; the screen keeps its own size on the desktop.
void MenuUI::ApplyResolution(int opt) { engine::Prefs::SetInt(P::Resolution, opt); }

void MenuUI::ApplySensitivity(float value) {
  if (ProgressManager* p = Progress()) p->sensitivity = value;
  engine::Prefs::SetFloat(P::Sensitivity, value);
}

void MenuUI::ApplyShadows(bool on) {
  engine::Prefs::SetInt(P::Shadow, on ? 1 : 0);
  if (ProgressManager* p = Progress()) p->shadowStatus = on;
}

void MenuUI::ApplyFPS(bool on) {
  engine::Prefs::SetInt(P::FPS, on ? 1 : 0);
  if (ProgressManager* p = Progress()) p->ShowFps = on;
}

void MenuUI::ApplySlowMoKills(bool on) {
  engine::Prefs::SetInt(P::SMK, on ? 1 : 0);
  if (ProgressManager* p = Progress()) p->SMKs = on;
}

}  // namespace game
