/*
 * Drives the in-game HUD. Other components push values and button visibility in through the
 * GameHud, HeliFireButtons and PlayerHud interfaces, while touches and keys go out to the game's
 * shared managers. Each frame refreshes the clock and mini-map, counts itself for the frame rate,
 * reads the shortcut keys and follows the stunt text; slower work runs on timers started by method
 * name. The context buttons double as state, since the F key acts for whichever of them is
 * showing.
 */
#include "game/ui/UIManager.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <cstdio>
#include <span>
#include <utility>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Prefs.h"
#include "engine/reflect/ClassBinder.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/vehicles/StuntDetector.h"
#include "game/controls/BasicCameraInput.h"
#include "game/controls/MobileInputGet.h"
#include "game/core/GameManager.h"
#include "game/core/Tags.h"
#include "game/core/TimeKeeper.h"
#include "game/economy/Bank.h"
#include "game/economy/GunId.h"
#include "game/economy/Inventory.h"
#include "game/economy/MyPlayerPrefs.h"
#include "game/economy/ProgressManager.h"
#include "game/fx/AudioManager.h"
#include "game/fx/FxManager.h"
#include "game/combat/Shooter.h"
#include "game/player/Grabber.h"
#include "game/player/PlayerController.h"

namespace engine {
// The names stand for the enum's values by position, so an enumerator added or moved needs the
// same change here.
template <>
struct EnumNames<game::VehicleType> {
  static constexpr bool defined = true;
  static constexpr const char* names[] = {"Car", "Helicopter"};
};
}  // namespace engine

namespace game {

using engine::SceneObject;

// The timers below start CheckNearMiniGame, UpdateFPS, ResetRewardText and ShowCarReset by these
// registered strings, so renaming an entry means changing its Invoke or InvokeRepeating call too.
ENGINE_REGISTER(UIManager) {
  using Self = UIManager;
  type.Field("wantedText", &Self::wantedText)
      .Field("moneyText", &Self::moneyText)
      .Field("bulletCountText", &Self::bulletCountText)
      .Field("actionText", &Self::actionText)
      .Field("stuntTxt", &Self::stuntTxt)
      .Field("stuntScoreText", &Self::stuntScoreText)
      .Field("moneyAddedText", &Self::moneyAddedText)
      .Field("dateTxt", &Self::dateTxt)
      .Field("gameOverTxt", &Self::gameOverTxt)
      .Field("newsText", &Self::newsText)
      .Field("fps", &Self::fps)
      .Field("moneyButton", &Self::moneyButton)
      .Field("weaponBuyButton", &Self::weaponBuyButton)
      .Field("ammoButton", &Self::ammoButton)
      .Field("driveButton", &Self::driveButton)
      .Field("nosButton", &Self::nosButton)
      .Field("grabBtn", &Self::grabBtn)
      .Field("doorBtn", &Self::doorBtn)
      .Field("garageBtn", &Self::garageBtn)
      .Field("backViewCamBtn", &Self::backViewCamBtn)
      .Field("carJumpBtn", &Self::carJumpBtn)
      .Field("driftBtn", &Self::driftBtn)
      .Field("PlayMG_Btn", &Self::PlayMG_Btn)
      .Field("wanted_msg", &Self::wanted_msg)
      .Field("carResetBtn", &Self::carResetBtn)
      .Field("slowMoTxt", &Self::slowMoTxt)
      .Field("ch_dot", &Self::ch_dot)
      .Field("ch_zoom", &Self::ch_zoom)
      .Field("SlowMoBTN", &Self::SlowMoBTN)
      .Field("healthBarImg", &Self::healthBarImg)
      .Field("slowMoSlider", &Self::slowMoSlider)
      .Field("stuntImg", &Self::stuntImg)
      .Field("FPSControls", &Self::FPSControls)
      .Field("CarControls", &Self::CarControls)
      .Field("HeliControls", &Self::HeliControls)
      .Field("Hud", &Self::Hud)
      .Field("Tutorial", &Self::Tutorial)
      .Field("Map", &Self::Map)
      .Field("selfieUi", &Self::selfieUi)
      .Field("logo", &Self::logo)
      .Field("stuntHelp", &Self::stuntHelp)
      .Field("heightSlider", &Self::heightSlider)
      .Field("hoverSlider", &Self::hoverSlider)
      .Field("mapZSlider", &Self::mapZSlider)
      .Field("camSLider", &Self::camSLider)
      .Field("mapImage", &Self::mapImage)
      .Field("mapPlayerPos", &Self::mapPlayerPos)
      .Field("miniMap", &Self::miniMap)
      .Field("miniMapRotAnchor", &Self::miniMapRotAnchor)
      .Field("marker", &Self::marker)
      .Field("cheatInput", &Self::cheatInput)
      .Field("tutPages", &Self::tutPages)
      .Field("actionMsgs", &Self::actionMsgs)
      .Field("gameOverMsgs", &Self::gameOverMsgs)
      .Field("MiniGames", &Self::MiniGames)
      .Field("stuntOn", &Self::stuntOn)
      .Field("stuntOff", &Self::stuntOff)
      .Field("grabber", &Self::grabber)
      .Field("anim", &Self::anim)
      .Field("stunter", &Self::stunter)
      .Field("stuntEndTime", &Self::stuntEndTime)
      .Field("lastScore", &Self::lastScore)
      .Field("fpsUpdateFrequency", &Self::fpsUpdateFrequency)
      .Field("frames", &Self::frames)
      .Field("vType", &Self::vType)
      .Field("pgid", &Self::pgid)
      .Field("currentMiniGame", &Self::currentMiniGame)
      .Field("shootRockets", &Self::shootRockets)
      .Field("shootBulletsH", &Self::shootBulletsH)
      .Method("UpdateMoneyText", &Self::UpdateMoneyText)
      .Method("UpdateWantedText", &Self::UpdateWantedText)
      .Method("UpdateHealthBar", &Self::UpdateHealthBar)
      .Method("UpdateBulletCounterText", &Self::UpdateBulletCounterText)
      .Method("UpdateScore", &Self::UpdateScore)
      .Method("ResetRewardText", &Self::ResetRewardText)
      .Method("Flash", &Self::Flash)
      .Method("BlinkCrossHair", &Self::BlinkCrossHair)
      .Method("ShowMessage", &Self::ShowMessage)
      .Method("ShowActionMessage", &Self::ShowActionMessage)
      .Method("ShowOtherMessage", &Self::ShowOtherMessage)
      .Method("HighlightSlowMo", &Self::HighlightSlowMo)
      .Method("UpdateSlowMoTimer", &Self::UpdateSlowMoTimer)
      .Method("SetSLiderHeight", &Self::SetSLiderHeight)
      .Method("HideUI", &Self::HideUI)
      .Method("DigitalButtonSound", &Self::DigitalButtonSound)
      .Method("UpdateFPS", &Self::UpdateFPS)
      .Method("ShowMoneyButton", &Self::ShowMoneyButton)
      .Method("ShowWeaponBuyButton", &Self::ShowWeaponBuyButton)
      .Method("ShowAmmoBuyButton", &Self::ShowAmmoBuyButton)
      .Method("ShowGrabButton", &Self::ShowGrabButton)
      .Method("ShowDoorButton", &Self::ShowDoorButton)
      .Method("ShowGarageButtonButton", &Self::ShowGarageButtonButton)
      .Method("ShowDriveButton", &Self::ShowDriveButton)
      .Method("ShowNosButton", &Self::ShowNosButton)
      .Method("ShowCarReset", &Self::ShowCarReset)
      .Method("EnterExitCar", &Self::EnterExitCar)
      .Method("CollectMoney", &Self::CollectMoney)
      .Method("BuyWeapon", &Self::BuyWeapon)
      .Method("BuyAmmo", &Self::BuyAmmo)
      .Method("BuyProperty", &Self::BuyProperty)
      .Method("GrabStuff", &Self::GrabStuff)
      .Method("OpenDoor", &Self::OpenDoor)
      .Method("Aim", &Self::Aim)
      .Method("ChangeWeapon", &Self::ChangeWeapon)
      .Method("LookBack", &Self::LookBack)
      .Method("ChangeCamAngle", &Self::ChangeCamAngle)
      .Method("MakeCarJump", &Self::MakeCarJump)
      .Method("ResetCar", &Self::ResetCar)
      .Method("SetShootRockets", &Self::SetShootRockets)
      .Method("SetShootBulletsH", &Self::SetShootBulletsH)
      .Method("PauseGame", &Self::PauseGame)
      .Method("SaveGame", &Self::SaveGame)
      .Method("ResumeGame", &Self::ResumeGame)
      .Method("GameOver", &Self::GameOver)
      .Method("ShowMobile", &Self::ShowMobile)
      .Method("EnableSelfieUI", &Self::EnableSelfieUI)
      .Method("ToggleMobile", &Self::ToggleMobile)
      .Method("CheckNearMiniGame", &Self::CheckNearMiniGame)
      .Method("StartMiniGame", &Self::StartMiniGame)
      .Method("OnMapZoomed", &Self::OnMapZoomed)
      .Method("GetNews", &Self::GetNews)
      .Method("UpdateMiniMap", &Self::UpdateMiniMap)
      .Method("ActivateStuntMode", &Self::ActivateStuntMode)
      .Method("HideStuntHelp", &Self::HideStuntHelp)
      .Method("OnHoverChanged", &Self::OnHoverChanged)
      .Method("ShowTutorial", &Self::ShowTutorial)
      .Method("NavTutorial", &Self::NavTutorial)
      .Method("OpenMap", &Self::OpenMap)
      .Method("LocatePlayerOnMap", &Self::LocatePlayerOnMap)
      .Method("PlaceMarkerOnWorld", &Self::PlaceMarkerOnWorld)
      .Method("RemoveMarker", &Self::RemoveMarker)
      .Method("GoToMenu", &Self::GoToMenu)
      .Method("QuitGame", &Self::QuitGame);
}

namespace {

// Converts hue, saturation and value, each 0 to 1, to an opaque colour. The hue circle is cut into
// six sectors, and f is the position within one. For h 0.75, s 0.5, v 1: hh is 4.5, so sector 4
// with f 0.5, p 0.5 and t 0.75, which gives (0.75, 0.5, 1), a light violet.
engine::Color HsvToColor(float h, float s, float v) {
  // The remainder makes a hue of exactly 1 wrap to 0, which is red again.
  float hh = std::fmod(h, 1.0f) * 6;
  int sector = static_cast<int>(hh) % 6;
  float f = hh - std::floor(hh);
  // p is the lowest channel of the colour; q falls from v to p across a sector and t rises from p
  // to v.
  float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
  switch (sector) {
    case 0: return {v, t, p, 1};
    case 1: return {q, v, p, 1};
    case 2: return {p, v, t, 1};
    case 3: return {p, q, v, 1};
    case 4: return {t, p, v, 1};
    default: return {v, p, q, 1};
  }
}

// The heading of a rotation from where its nose points, so a car on its roof
// keeps the heading it had on its wheels.
float HeadingOf(engine::Quat rotation) {
  engine::Vec3 f = rotation * engine::math::kForward;
  // With the nose straight up or down its ground direction vanishes, so the roof's direction
  // stands in. Nose up, the roof points backwards and is negated; nose down, it already points the
  // way the car was heading.
  if (f.x * f.x + f.z * f.z < 1e-6f) f = rotation * engine::math::kUp * (f.y > 0 ? -1.0f : 1.0f);
  // x comes before z, so the angle is measured from +z towards +x: a nose along +z gives 0 and one
  // along +x gives 90.
  return std::atan2(f.x, f.z) * engine::math::kRad2Deg;
}

}  // namespace

// --- Lifecycle ---

void UIManager::OnCreate() {
  // The HUD is reachable as Instance and under three interfaces, so callers can use it without
  // knowing this class. OnDestroy has to withdraw each one provided here.
  Instance = this;
  GameHud::Provide(*this);
  HeliFireButtons::Provide(*this);
  PlayerHud::Provide(*this);
  FindGrabber();
  anim = GetComponent<engine::Animator>();
}

// Changes nothing while there is no main camera, which is why OnStart tries again when OnCreate
// found no grabber.
void UIManager::FindGrabber() {
  if (engine::Camera* cam = engine::Camera::main()) grabber = cam->GetComponent<Grabber>();
}

void UIManager::OnDestroy() {
  // A newer HUD may have taken Instance already; only the one still registered clears it.
  if (Instance == this) Instance = nullptr;
  GameHud::Withdraw();
  HeliFireButtons::Withdraw();
  PlayerHud::Withdraw();
}

void UIManager::OnStart() {
  if (!grabber) FindGrabber();  // the player may come later in the scene file than the HUD
  // The first check comes after 3 seconds, then one each second, which spares the search from
  // running every frame.
  InvokeRepeating("CheckNearMiniGame", 3, 1);
  // The listener holds a Ref and tests it, so a slider that outlives the HUD calls nothing.
  if (mapZSlider) mapZSlider->onValueChanged.AddListener([self = engine::Ref<UIManager>(this)](float v) {
    if (self) self->OnMapZoomed(v);
  });
  GetNews();
  if (ProgressManager::Instance && ProgressManager::Instance->ShowFps) {
    // The frequency is in samples per second: the default of 2 gives an interval of 0.5 s. It must
    // not be 0, as it is the divisor here.
    InvokeRepeating("UpdateFPS", 1 / fpsUpdateFrequency, 1 / fpsUpdateFrequency);
    // From this frame's start: the frame counts too.
    fpsSampleStart_ = engine::Time::clock().unscaledTime - engine::Time::clock().unscaledDeltaTime;
    if (fps) fps->object().SetActive(true);
  }
  UpdateMoneyText();
  int sessions = engine::Prefs::GetInt(MyPlayerPrefs::SessionCount, 0, 0, std::numeric_limits<int>::max());
  // Counting stops at the top rather than wrapping round to a first start.
  engine::Prefs::SetInt(MyPlayerPrefs::SessionCount, sessions < std::numeric_limits<int>::max() ? sessions + 1 : sessions);
  // The variable still holds the count from before this start, so 0 means the very first one and
  // opens the tutorial.
  if (sessions == 0) Show(Tutorial, true);
}

void UIManager::Show(const ObjectRef& o, bool show) {
  if (o) o->SetActive(show);
}

// An unset reference counts as hidden, so the F key's chain simply moves on to the next button.
bool UIManager::Shown(const ObjectRef& o) { return o && o->activeSelf(); }

void UIManager::RefreshClock() {
  if (dateTxt && FxManager::Instance) dateTxt->text = ClockText(FxManager::Instance->MyTime);
}

void UIManager::OnFrame() {
  RefreshClock();
  UpdateMiniMap();
  // Counted whether or not the rate is on display; UpdateFPS sets it back to 0 with each sample.
  ++frames;
  KeyboardShortcuts();
  if (stunter) FollowStunt();
}

std::string UIManager::ClockText(float hours) {
  int h = static_cast<int>(hours);
  // The cast cuts off instead of rounding, so 7.999 reads 07:59 and not 07:60.
  int m = static_cast<int>(std::fmod(hours, 1.0f) * 60);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d", h, m);
  return buf;
}

// The keys stand in for on-screen buttons and call the same methods. The else chain handles at
// most one of them per frame, with F first.
void UIManager::KeyboardShortcuts() {
  using engine::Input;
  using engine::Key;
  if (engine::InputField::Editing()) return;  // the keys are typing
  if (Input::GetKeyDown(Key::F)) {
    // The order is the priority: if a vehicle door and cash are both on offer, F enters the
    // vehicle.
    if (Shown(driveButton))
      EnterExitCar();
    else if (Shown(moneyButton))
      CollectMoney();
    else if (Shown(weaponBuyButton))
      BuyWeapon();
    else if (Shown(ammoButton))
      BuyAmmo();
    else if (Shown(grabBtn))
      GrabStuff();
  } else if (Input::GetKeyDown(Key::Escape)) {
    // Escape closes an open map before it touches the pause screen. The second test asks for this
    // HUD's own hold named "pause", so time stopped or slowed by something else is not taken for
    // the pause screen.
    if (Shown(Map))
      OpenMap(false);
    else if (TimeKeeper::Holds(*this, "pause"))
      ResumeGame();
    else
      PauseGame();
  } else if (Input::GetKeyDown(Key::C)) {
    ChangeCamAngle();
  } else if (Input::GetKeyDown(Key::P)) {
    ToggleMobile();
  }
}

// Mirrors the detector's text and lets the last one linger for 2 seconds after the detector falls
// silent.
void UIManager::FollowStunt() {
  const std::string& current = stunter->stuntText;
  if (current.empty()) {
    // The clamp stops the countdown at exactly 0, which the comparison below relies on. The
    // initial -1 also lands on 0 at the first frame without a stunt.
    stuntEndTime = std::max(0.0f, stuntEndTime - engine::Time::deltaTime());
    if (stuntEndTime == 0 && stuntTxt) stuntTxt->text.clear();
  } else {
    // Set again on every frame with a text, so the 2 seconds run from the end of the stunt, not
    // its start.
    stuntEndTime = 2;
    if (stuntTxt) stuntTxt->text = current;
  }
}

void UIManager::SetTrigger(const char* name) {
  if (anim) anim->SetTrigger(name);
}

// The result is null without a grabber or with nothing in view. Callers fetch it afresh for each
// press and do not keep it, because the view changes.
SceneObject* UIManager::ObjectInView() const { return grabber ? grabber->GetObjectInView().Get() : nullptr; }

// --- Display updates ---

void UIManager::UpdateMoneyText() {
  if (Bank::Instance && moneyText) moneyText->text = std::to_string(Bank::Instance->MyMoney) + "$";
}

void UIManager::UpdateWantedText(int v) {
  if (wantedText) wantedText->text = std::to_string(v) + "/5";
}

void UIManager::UpdateHealthBar(int h, int dmg) {
  // The cast has to come before the division: in whole numbers 75 / 100 would be 0, not 0.75.
  if (healthBarImg) healthBarImg->fillAmount = static_cast<float>(h) / 100;
  // A dmg below 1 refreshes the bar without the animation, as after healing.
  if (dmg >= 1) SetTrigger("Hurt");
}

void UIManager::UpdateBulletCounterText(std::string s) {
  if (bulletCountText) bulletCountText->text = std::move(s);
}

// Works on the gain since the previous call. A score going from 200 to 560 gains 360: the cash
// sound plays, r becomes 3, and 3 goes to the bank. A falling score makes the gain negative and
// pays nothing.
void UIManager::UpdateScore(std::string score, float currScore) {
  if (stuntScoreText) stuntScoreText->text = std::move(score);
  float d = currScore - lastScore;
  // The sound needs a gain above 50 but the payment one of at least 100, so a gain of 60 is heard
  // and not paid.
  if (d > 50 && AudioManager::Instance) AudioManager::Instance->PlayGlobalAudio(AudioManager::Instance->cash);
  int r = static_cast<int>(d / 100);
  if (r >= 1) {
    // The cap is reached at a gain of 20000; larger jumps pay the same 200.
    r = std::min(r, 200);
    auto* physics = engine::PhysicsWorld::Of(world());
    // With vertical gravity at exactly -2 the reward is halved. This follows the cap, so the
    // highest payment is then 100.
    if (physics && physics->gravity().y == -2) r /= 2;
    if (Bank::Instance) {
      Bank::Instance->CollectMoney(r);
      if (moneyAddedText) moneyAddedText->text = "+ " + std::to_string(r);
      Invoke("ResetRewardText", 1);
      Flash();
    }
    UpdateMoneyText();
  }
  // Moves on with every call, paid or not, so a remainder is not carried over: a gain of 250 pays
  // 2, and a further 90 pays nothing.
  lastScore = currScore;
}

void UIManager::ResetRewardText() {
  if (moneyAddedText) moneyAddedText->text.clear();
}

// The trigger names here and in the methods around it must match the parameters of the animator on
// this object.
void UIManager::Flash() { SetTrigger("Flash"); }
void UIManager::BlinkCrossHair() { SetTrigger("CrossHit"); }
void UIManager::ShowMessage() { SetTrigger("ShowMsg"); }

// Without any actionMsgs an ordinary kill shows nothing, and the random pick is not asked to
// choose from an empty list.
void UIManager::ShowActionMessage(bool headShot) {
  if (headShot)
    ShowOtherMessage("爆头");
  else if (!actionMsgs.empty())
    ShowOtherMessage(engine::Random::Element(actionMsgs));
}

void UIManager::ShowOtherMessage(std::string s) {
  if (actionText) {
    // Hues from 0.5 to 1 run from cyan through blue and magenta to red, so green and yellow do not
    // come up. The lower limit on the other two keeps the text from turning grey or dark.
    float h = engine::Random::Float(0.5f, 1), sat = engine::Random::Float(0.5f, 1), v = engine::Random::Float(0.5f, 1);
    actionText->color = HsvToColor(h, sat, v);
    actionText->text = std::move(s);
  }
  // Fired after the text is set, so the strip animates with the new message.
  SetTrigger("AT");
}

void UIManager::HighlightSlowMo(bool hl) {
  if (SlowMoBTN) SlowMoBTN->color = hl ? engine::Color{1, 0.9215686f, 0.0156863f, 1} : engine::Color{1, 1, 1, 1};
  Show(slowMoTxt, hl);
}

void UIManager::UpdateSlowMoTimer(float t) {
  // 20 is a full bar: t of 5 fills a quarter.
  if (slowMoSlider) slowMoSlider->fillAmount = t / 20;
}

void UIManager::SetSLiderHeight(int min, int max) {
  // heightSlider is the object around the control, so the Slider itself is looked up among its
  // children.
  auto* slider = heightSlider ? heightSlider->GetComponentInChildren<engine::Slider>(true) : nullptr;
  if (!slider) return;
  slider->SetMinValue(static_cast<float>(min));
  slider->SetMaxValue(static_cast<float>(max));
}

void UIManager::HideUI(float alpha_) {
  auto* group = GetComponent<engine::CanvasGroup>();
  // The group is added on first use, so the HUD object need not carry one beforehand.
  if (!group) group = object().AddComponent<engine::CanvasGroup>();
  group->alpha = alpha_;
  // Only an alpha of exactly 0 stops touches; a HUD faded to 0.1 still takes them.
  group->interactable = alpha_ != 0;
  group->blocksRaycasts = alpha_ != 0;
}

void UIManager::DigitalButtonSound() {
  if (AudioManager::Instance) AudioManager::Instance->PlayGlobalAudio(AudioManager::Instance->DigiButton);
}

// The samples come on game time, which stands behind a screen and crawls in
// slow motion; the rate is the frames over the real time they took.
void UIManager::UpdateFPS() {
  const double now = engine::Time::clock().unscaledTime;
  const double took = now - fpsSampleStart_;
  // 30 frames in 0.5 s give 60. At quarter speed the same half second of game time takes 2 s, and
  // 120 frames over 2 s still give 60. If no real time has passed, the planned interval is used in
  // place of a division by zero.
  const double rate = took > 0 ? frames / took : fpsUpdateFrequency * static_cast<double>(frames);
  if (fps) {
    char buf[32];
    // %g keeps six significant digits and drops trailing zeros, so 60 reads "60".
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(static_cast<float>(rate)));
    fps->text = buf;
  }
  // The count and the start time are reset together, so the next sample begins where this one
  // ended.
  frames = 0;
  fpsSampleStart_ = now;
}

// --- Context buttons ---

void UIManager::ShowMoneyButton(bool show) { Show(moneyButton, show); }
void UIManager::ShowWeaponBuyButton(bool show) { Show(weaponBuyButton, show); }
void UIManager::ShowAmmoBuyButton(bool show) { Show(ammoButton, show); }
void UIManager::ShowGrabButton(bool show) { Show(grabBtn, show); }
void UIManager::ShowDoorButton(bool show) { Show(doorBtn, show); }
void UIManager::ShowGarageButtonButton(bool show) { Show(garageBtn, show); }
void UIManager::ShowDriveButton(bool show) { Show(driveButton, show); }
void UIManager::ShowNosButton(bool active) { Show(nosButton, active); }
// The two crosshairs swap: the dot is for walking about, the zoom one for aiming, and each call
// sets both.
void UIManager::ShowAimCrossHair(bool aiming) {
  Show(ch_dot, !aiming);
  Show(ch_zoom, aiming);
}
// Takes no argument because ResetCar's timer calls it by name.
void UIManager::ShowCarReset() { Show(carResetBtn, true); }

// --- Button actions ---

void UIManager::EnterExitCar() {
  if (!GameManager::Instance) return;
  // One button serves both kinds of vehicle, so SetDoorVehicle has to have set the type before the
  // press.
  if (vType == VehicleType::Helicopter)
    GameManager::Instance->EnterExitHeli();
  else
    GameManager::Instance->EnterOrExitCar();
}

void UIManager::CollectMoney() {
  SceneObject* inView = ObjectInView();
  // The view may have changed since the button appeared, so the tag is checked again at the press.
  if (!inView || inView->tag != tags::kMoney) return;
  if (Bank::Instance) Bank::Instance->CollectMoney(engine::Random::Int(10, 35));
  UpdateMoneyText();
  // Destroyed once paid for, so the same cash does not pay again.
  world().Destroy(inView);
}

void UIManager::BuyWeapon() {
  SceneObject* inView = ObjectInView();
  if (!inView) return;
  auto* gun = inView->GetComponent<GunId>();
  // A gun already bought stops here; the purchase itself is left to Inventory.
  if (!gun || gun->bought || !Inventory::Instance) return;
  Inventory::Instance->BuyGun(gun);
}

void UIManager::BuyAmmo() {
  if (Inventory::Instance) Inventory::Instance->BuyAmmo();
}

void UIManager::BuyProperty() {
  if (Inventory::Instance) Inventory::Instance->BuyProperty();
}

void UIManager::GrabStuff() {
  if (!GameManager::Instance) return;
  // Without a grabber this counts as holding nothing, so the call below asks for a grab, not a
  // drop.
  bool grabbing = grabber && grabber->IsGrabbing;
  GameManager::Instance->GrabIt(!grabbing);
}

void UIManager::OpenDoor() {
  auto* gm = GameManager::Instance.Get();
  if (!gm || !gm->player || !FxManager::Instance) return;
  // The object comes from the player's own gb here, not from the HUD's grabber, and whatever is in
  // view is passed on.
  SceneObject* door = gm->player->gb ? gm->player->gb->GetObjectInView().Get() : nullptr;
  if (door) FxManager::Instance->OpenDoor(door);
}

void UIManager::Aim() {
  if (GameManager::Instance && GameManager::Instance->player) GameManager::Instance->player->Aim();
}

void UIManager::ChangeWeapon(bool next) {
  if (GameManager::Instance && GameManager::Instance->shooter)
    GameManager::Instance->shooter->SwitchWeapon(next);
}

void UIManager::LookBack(bool back) {
  if (GameManager::Instance) GameManager::Instance->Lookback(back);
}

void UIManager::ChangeCamAngle() {
  if (GameManager::Instance && GameManager::Instance->carCamInput) GameManager::Instance->carCamInput->ChangeCameraAngle();
}

void UIManager::MakeCarJump() {
  if (GameManager::Instance && GameManager::Instance->carToDrive) GameManager::Instance->carToDrive->Jump();
}

void UIManager::ResetCar() {
  if (GameManager::Instance && GameManager::Instance->carToDrive) {
    engine::Transform& car = GameManager::Instance->carToDrive->transform();
    // The lift comes with the turn so that a car lying on its roof or side has room to come
    // upright above the ground.
    car.SetPosition(car.position() + engine::Vec3(0, 5, 0));
    // Pitch and roll become 0 and only the heading stays: a car on its roof with its nose along +x
    // ends up at (0, 90, 0).
    car.SetRotation(engine::math::Euler(0, HeadingOf(car.rotation()), 0));
  }
  Show(carResetBtn, false);
  // The button stays away for 30 seconds after a press, even when there was no car to lift.
  Invoke("ShowCarReset", 30);
}

// These two store whether a fire button is held, not a single shot: the flag keeps its value until
// the next call, and readers poll it through RocketsHeld and BulletsHeld.
void UIManager::SetShootRockets(bool on) { shootRockets = on; }
void UIManager::SetShootBulletsH(bool on) { shootBulletsH = on; }

void UIManager::ShowBackViewButton(bool show) {
  if (backViewCamBtn) backViewCamBtn->SetActive(show);
}

// An unset panel reads as not shown.
bool UIManager::SelfieShown() const { return selfieUi && selfieUi->activeSelf(); }

}  // namespace game
