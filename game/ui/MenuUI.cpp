/*
 * Runs the menu scene: at start it shows one random entry each of backs and peeps, applies the
 * saved settings and then dismisses the loading screen. A changed setting goes through an Apply
 * method or SetQuality, which passes it to the engine, the progress component or both, and saves
 * it in Prefs. LoadSettings sends the stored values through those same methods and then sets the
 * controls to match. Without a progress component its copy is skipped, while Prefs and the engine
 * are still updated.
 */
#include "game/ui/MenuUI.h"

#include <algorithm>
#include <limits>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/platform/AdService.h"
#include "engine/platform/AppLifetime.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/UrlOpener.h"
#include "engine/render/QualitySettings.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "game/core/TimeKeeper.h"
#include "game/economy/MyPlayerPrefs.h"
#include "game/economy/ProgressManager.h"
#include "game/scenes/Loader.h"

namespace game {

ENGINE_REGISTER(MenuUI) {
  using Self = MenuUI;
  type.Field("shadowTGL", &Self::shadowTGL)
      .Field("fpsToggle", &Self::fpsToggle)
      .Field("SMKToggle", &Self::SMKToggle)
      .Field("ResSlider", &Self::ResSlider)
      .Field("senSlider", &Self::senSlider)
      .Field("qualitySelecter", &Self::qualitySelecter)
      .Field("backs", &Self::backs)
      .Field("peeps", &Self::peeps)
      .Field("CharacterScreen", &Self::CharacterScreen)
      .Field("controlsPage", &Self::controlsPage)
      .Field("twitterUrl", &Self::twitterUrl)
      .Field("youTubeUrl", &Self::youTubeUrl)
      .Field("instagramUrl", &Self::instagramUrl)
      .Field("privacyUrl", &Self::privacyUrl)
      .Method("Play", &Self::Play)
      .Method("OpenCharSelectionMenu", &Self::OpenCharSelectionMenu)
      .Method("CloseCharacterScreen", &Self::CloseCharacterScreen)
      .Method("ShowControls", &Self::ShowControls)
      .Method("ShowSettings", &Self::ShowSettings)
      .Method("Exit", &Self::Exit)
      .Method("SetQuality", &Self::SetQuality)
      .Method("SetShadows", &Self::SetShadows)
      .Method("SetFPS", &Self::SetFPS)
      .Method("SetSlowMoKills", &Self::SetSlowMoKills)
      .Method("OpenTwitter", &Self::OpenTwitter)
      .Method("OpenYT", &Self::OpenYT)
      .Method("OpenInstagram", &Self::OpenInstagram)
      .Method("OpenPrivacy", &Self::OpenPrivacy)
      .Method("ApplyResolution", &Self::ApplyResolution)
      .Method("ApplySensitivity", &Self::ApplySensitivity)
      .Method("ApplyShadows", &Self::ApplyShadows)
      .Method("ApplyFPS", &Self::ApplyFPS)
      .Method("ApplySlowMoKills", &Self::ApplySlowMoKills)
      .Method("LoadSettings", &Self::LoadSettings);
}

namespace {

using P = MyPlayerPrefs;

ProgressManager* Progress() { return ProgressManager::Instance.Get(); }

// Without a loader this is false, so the menu's actions are not held back.
bool Loading() { return Loader::Instance && Loader::Instance->IsLoading; }

struct QualityRow {
  float drawDistance;
  float selectorX;
};

// Qualities 1 to 3; any other gives 0 for both.
QualityRow QualityOf(int id) {
  // Rows start at quality 1, hence id - 1: quality 3 reads the last row, draw distance 3.0 and
  // selector x 208.
  constexpr QualityRow kRows[] = {{0.5f, -187}, {1.0f, 12}, {3.0f, 208}};
  return id >= 1 && id <= 3 ? kRows[id - 1] : QualityRow{0, 0};
}

constexpr float kSelectorY = -68;

void SetEngineShadows(bool on) {
  // There are just two states here, hard shadows or none.
  engine::QualitySettings::shadows = on ? engine::ShadowQuality::HardOnly : engine::ShadowQuality::Disable;
}

// Sets a toggle; a change runs its change handler as a player's click would.
void SetToggle(engine::Toggle* toggle, bool on) {
  if (toggle) toggle->SetIsOn(on);
}

}  // namespace

void MenuUI::OnCreate() { anim = GetComponent<engine::Animator>(); }

void MenuUI::OnStart() {
  ShowOneOf(backs);
  ShowOneOf(peeps);
  LoadSettings();
  TimeKeeper::ReleaseAll(world());
  // Comes last, so the loading screen still covers the menu while the choices above are made. It
  // also lets ShowSettings and Exit work, since both return early while IsLoading is set.
  if (Loader::Instance) Loader::Instance->IsLoading = false;
}

void MenuUI::OnFrame() {
  if (engine::Input::GetKeyDown(engine::Key::Escape) && CharacterScreen && CharacterScreen->activeSelf())
    CharacterScreen->SetActive(false);
}

// Draws one index and activates that entry while switching the others off; three objects give the
// bounds 0 and 2. An empty list returns first, as its upper bound would be -1. Null entries still
// count in the draw, and if one is chosen nothing is shown.
void MenuUI::ShowOneOf(const std::vector<ObjectRef>& objects) {
  if (objects.empty()) return;
  const int chosen = engine::Random::Int(0, static_cast<int>(objects.size()) - 1);
  for (size_t i = 0; i < objects.size(); ++i)
    if (objects[i]) objects[i]->SetActive(static_cast<int>(i) == chosen);
}

// Reads the stored values into locals before applying them, because the methods called below write
// to the same Prefs. That writing also means that defaults, some of them picked by the device's
// memory, become stored choices the first time the menu runs.
void MenuUI::LoadSettings() {
  const int memory = engine::DeviceInfo::MemoryMb();
  const int quality = engine::Prefs::GetInt(P::Quality, P::QualityDefault(memory), 1, 3);
  const int resolution = engine::Prefs::GetInt(P::Resolution, P::kDefaultResolution, 0, 2);
  const float sensitivity = engine::Prefs::GetFloat(P::Sensitivity, P::kDefaultSensitivity);
  const bool shadow = engine::Prefs::GetInt(P::Shadow, P::ShadowDefault(memory)) == 1;
  const bool fpsOn = engine::Prefs::GetInt(P::FPS, P::kDefaultFps) == 1;
  const bool smk = engine::Prefs::GetInt(P::SMK, P::kDefaultSmk) == 1;
  SetQuality(quality);
  // Must follow SetQuality, which sets the engine's shadows from Prefs with a default of on. On a
  // first run with a memory default of off, this call is what turns them off and stores that.
  ApplyShadows(shadow);
  ApplyResolution(resolution);
  ApplySensitivity(sensitivity);
  // The toggles' handlers bring the counter and slow-motion kills to the
  // progress component only when their state changes, so the values are
  // applied here as well: a toggle already in the stored state stays quiet.
  ApplyFPS(fpsOn);
  ApplySlowMoKills(smk);
  SetToggle(shadowTGL.Get(), shadow);
  SetToggle(fpsToggle.Get(), fpsOn);
  SetToggle(SMKToggle.Get(), smk);
  // The sliders are set quietly because their values were already applied above.
  if (ResSlider) ResSlider->SetValueWithoutNotify(static_cast<float>(resolution));
  if (senSlider) senSlider->SetValueWithoutNotify(sensitivity);
}

// Sets the engine's level, moves the selector mark, and hands the draw distance and level to the
// progress component before saving the id.
void MenuUI::SetQuality(int id) {
  // The engine clamps the level; the sum is kept from wrapping first.
  engine::QualitySettings::SetQualityLevel(static_cast<int>(std::clamp<long long>(
      0LL + id + kEngineLevelOffset, std::numeric_limits<int>::min(), std::numeric_limits<int>::max())));
  const QualityRow row = QualityOf(id);
  if (qualitySelecter) qualitySelecter->SetAnchoredPosition({row.selectorX, kSelectorY});
  if (ProgressManager* p = Progress()) {
    p->drawDistanceMultiplyer = row.drawDistance;
    p->qualityLevel = id;
  }
  engine::Prefs::SetInt(P::Quality, id);
  // Shadows are set again after the level, so the player's saved choice has the last word over
  // whatever the level brings.
  SetEngineShadows(engine::Prefs::GetInt(P::Shadow, 1) != 0);
}

// This handler and the two below take no argument: they read the state from the toggle itself, so
// they must run after it has changed.
void MenuUI::SetShadows() {
  if (shadowTGL) ApplyShadows(shadowTGL->isOn());
}

void MenuUI::SetFPS() {
  if (fpsToggle) ApplyFPS(fpsToggle->isOn());
}

void MenuUI::SetSlowMoKills() {
  if (SMKToggle) ApplySlowMoKills(SMKToggle->isOn());
}

// The full scale is capped at 1080 lines, and the options are shares of that: 1 is half, 2 is
// three quarters, and other values are full. On a screen 2160 high, full is 0.5, option 1 gives
// 0.25 (540 lines) and option 2 gives 0.375 (810 lines). A 720 screen is under the cap and starts
// from 1.
float MenuUI::RenderScaleOf(int opt, float screenHeight) {
  const float full = screenHeight > 1080 ? 1080 / screenHeight : 1.0f;
  if (opt == 1) return full * 0.5f;
  if (opt == 2) return full * 0.75f;
  return full;
}

void MenuUI::ApplyResolution(int opt) {
  engine::Prefs::SetInt(P::Resolution, opt);
  const ProgressManager* p = Progress();
  // The height kept by the progress component is preferred; the current screen height serves when
  // there is no such component or its height is not set.
  const float height = p && p->maxRes.y > 0 ? p->maxRes.y : static_cast<float>(engine::Screen::height());
  engine::QualitySettings::SetRenderScale(RenderScaleOf(opt, height));
}

void MenuUI::ApplySensitivity(float value) {
  if (ProgressManager* p = Progress()) p->sensitivity = value;
  engine::Prefs::SetFloat(P::Sensitivity, value);
}

void MenuUI::ApplyShadows(bool on) {
  SetEngineShadows(on);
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

// Opening only plays the animation. The two sliders are read and applied on closing, so dragging
// them need not change the render scale at each step. While a load is running the call is ignored,
// and nothing is applied.
void MenuUI::ShowSettings(bool show) {
  if (Loading()) return;
  if (anim) anim->SetBool("ShowSettings", show);
  if (show) return;
  // The slider holds a float, and the cast drops the fraction: 1.9 becomes option 1.
  if (ResSlider) ApplyResolution(static_cast<int>(ResSlider->value()));
  if (senSlider) ApplySensitivity(senSlider->value());
}

// The progress component carries out the load; without one the button does nothing.
void MenuUI::Play() {
  if (ProgressManager* p = Progress()) p->LoadGameScene();
}

void MenuUI::Exit() {
  if (Loading()) return;
  engine::Log::Info("quitting from the menu");
  engine::AppLifetime::RequestQuit();
}

void MenuUI::OpenCharSelectionMenu() {
  // The screen is opened before the ad is requested, so it is already active whatever becomes of
  // the ad.
  if (CharacterScreen) CharacterScreen->SetActive(true);
  engine::AdService::ShowInterstitial();
}

void MenuUI::CloseCharacterScreen() {
  if (CharacterScreen) CharacterScreen->SetActive(false);
}

void MenuUI::ShowControls(bool show) {
  if (controlsPage) controlsPage->SetActive(show);
}

// The address comes from the scene's content and may be empty; the click then logs a warning and
// opens nothing. The second argument only names the link in that warning.
void MenuUI::OpenLink(const std::string& url, const char* what) {
  if (url.empty()) {
    engine::Log::Warning("the menu's ", what, " link has no address (MenuUI field in content/scenes/menu.json)");
    return;
  }
  engine::UrlOpener::Open(url);
}

void MenuUI::OpenTwitter() { OpenLink(twitterUrl, "first social page"); }
void MenuUI::OpenYT() { OpenLink(youTubeUrl, "video page"); }
void MenuUI::OpenInstagram() { OpenLink(instagramUrl, "picture page"); }
void MenuUI::OpenPrivacy() { OpenLink(privacyUrl, "privacy policy"); }

}  // namespace game
