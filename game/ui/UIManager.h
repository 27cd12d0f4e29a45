#pragma once
// The town's HUD: money, wanted, ammunition, clock, frame-rate and stunt
// texts, the health and slow-motion bars, the crosshairs, the message strips
// and the context buttons shown for whatever the player looks at. Its buttons
// forward touches to the world manager, the bank, the shop and the weapon
// handler; other components change the HUD only through these operations.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Sprite.h"
#include "game/core/GameHud.h"
#include "game/core/HeliFireButtons.h"
#include "game/core/PlayerHud.h"

namespace engine {
class Animator;
class Image;
class InputField;
class SceneObject;
class Slider;
class StuntDetector;
class Text;
}  // namespace engine

namespace game {

class Grabber;

class UIManager : public engine::Behaviour, public GameHud, public HeliFireButtons, public PlayerHud {
  ENGINE_CLASS(UIManager, engine::Behaviour)

 public:
  using ObjectRef = engine::Ref<engine::SceneObject>;
  using TextRef = engine::Ref<engine::Text>;
  using ImageRef = engine::Ref<engine::Image>;
  using SliderRef = engine::Ref<engine::Slider>;

  static inline engine::Ref<UIManager> Instance;

  TextRef wantedText, moneyText, bulletCountText, actionText, stuntTxt, stuntScoreText, moneyAddedText, dateTxt,
      gameOverTxt, newsText, fps;
  ObjectRef moneyButton, weaponBuyButton, ammoButton, driveButton, nosButton, grabBtn, doorBtn, garageBtn,
      backViewCamBtn, carJumpBtn, driftBtn, PlayMG_Btn, wanted_msg, carResetBtn, slowMoTxt, ch_dot, ch_zoom;
  ImageRef SlowMoBTN, healthBarImg, slowMoSlider, stuntImg;
  ObjectRef FPSControls, CarControls, HeliControls, Hud, Tutorial, Map, selfieUi, logo, stuntHelp, heightSlider;
  SliderRef hoverSlider, mapZSlider, camSLider;
  ObjectRef mapImage, mapPlayerPos, miniMap, miniMapRotAnchor, marker;
  engine::Ref<engine::InputField> cheatInput;
  std::vector<ObjectRef> tutPages;
  std::vector<std::string> actionMsgs;
  std::vector<std::string> gameOverMsgs;
  std::vector<ObjectRef> MiniGames;
  std::shared_ptr<const engine::Sprite> stuntOn, stuntOff;

  /// The player's grabber on the main camera: what the player looks at.
  engine::Ref<Grabber> grabber;
  engine::Ref<engine::Animator> anim;
  /// The car's stunt detector while stunt mode is on.
  engine::Ref<engine::StuntDetector> stunter;
  float stuntEndTime = -1;
  float lastScore = 0;
  float fpsUpdateFrequency = 2;
  int frames = 0;
  VehicleType vType = VehicleType::Car;
  int pgid = 0;
  ObjectRef currentMiniGame;
  bool shootRockets = false;
  bool shootBulletsH = false;

  // --- Display updates ---
  /// Shows the bank's balance followed by "$".
  void UpdateMoneyText() override;
  /// Shows the wanted level as "v/5".
  void UpdateWantedText(int v);
  /// Fills the health bar to h / 100; a hit (dmg >= 1) plays "Hurt".
  void UpdateHealthBar(int h, int dmg) override;
  void UpdateBulletCounterText(std::string s) override;
  /// Shows the stunt score and pays a cash reward for each 100 points gained.
  void UpdateScore(std::string score, float currScore) override;
  void ResetRewardText();
  void Flash();
  void BlinkCrossHair() override;
  /// The save-confirmation strip.
  void ShowMessage() override;
  /// A kill message: the headshot line or a random one of `actionMsgs`.
  void ShowActionMessage(bool headShot) override;
  /// Shows s on the action strip in a random bright colour.
  void ShowOtherMessage(std::string s) override;
  /// Tints the slow-motion button yellow and shows its label while slow motion runs.
  void HighlightSlowMo(bool hl) override;
  /// Fills the slow-motion bar to t / 20.
  void UpdateSlowMoTimer(float t) override;
  /// Sets the range of the hover-height slider.
  void SetSLiderHeight(int min, int max);
  /// Fades the HUD; at 0 it also stops taking touches.
  void HideUI(float alpha_);
  void DigitalButtonSound();
  void UpdateFPS();

  // --- Context buttons ---
  void ShowMoneyButton(bool show) override;
  void ShowWeaponBuyButton(bool show) override;
  void ShowAmmoBuyButton(bool show) override;
  void ShowGrabButton(bool show) override;
  void ShowDoorButton(bool show) override;
  void ShowGarageButtonButton(bool show) override;
  void ShowDriveButton(bool show) override;
  void ShowNosButton(bool active);
  void ShowAimCrossHair(bool aiming) override;
  VehicleType DoorVehicle() const override { return vType; }
  void SetDoorVehicle(VehicleType type) override { vType = type; }
  void ShowCarReset();

  // --- Button actions ---
  /// Enters or leaves the car or helicopter at whose door the player stands.
  void EnterExitCar();
  /// Picks up the cash in view for 10 to 35.
  void CollectMoney();
  void BuyWeapon();
  void BuyAmmo();
  void BuyProperty();
  /// Grabs the object in view, or drops the one held.
  void GrabStuff();
  void OpenDoor();
  void Aim();
  void ChangeWeapon(bool next);
  void LookBack(bool back);
  void ChangeCamAngle();
  void MakeCarJump();
  /// Lifts the current car 5 up and sets it upright on its heading.
  void ResetCar();
  void SetShootRockets(bool on) override;
  void SetShootBulletsH(bool on) override;
  bool RocketsHeld() const override { return shootRockets; }
  bool BulletsHeld() const override { return shootBulletsH; }
  void ShowBackViewButton(bool show) override;
  bool SelfieShown() const override;

  // --- Pause, game-over, tutorial, phone and map screens ---
  /// The pause screen, with game time stopped.
  void PauseGame();
  /// The save button: saves everything and shows the save strip once saved.
  void SaveGame();
  /// Back from the pause screen; slow motion, if it was running, carries on.
  void ResumeGame();
  /// The game-over screen with a random one of `gameOverMsgs`.
  void GameOver() override;
  void ShowTutorial(bool show);
  /// Turns the tutorial's page by `next` (+1 or -1), staying within the pages.
  void NavTutorial(int next);
  /// Slides the phone in or out.
  void ShowMobile(bool show);
  /// Swaps the whole HUD for the selfie camera's controls, or back (UIManagerPhone.cpp).
  void EnableSelfieUI(bool on);
  /// Slides the phone in when it is away, else out (the P key).
  void ToggleMobile();
  /// Offers the first mini-game station within 15 of the player (or the
  /// wanted notice instead while the police are after the player).
  void CheckNearMiniGame();
  /// Enters (true) or leaves the mini-game on offer: the station's set takes
  /// the place of the player, the HUD and the day ambience.
  void StartMiniGame(bool start);
  /// The map picture's scale follows the zoom slider, about the point in the
  /// middle of the view; at the widest zoom the whole town is in view.
  void OnMapZoomed(float value);
  /// Fills the pause screen's news from the remote settings ("$" breaks lines).
  void GetNews();
  /// Moves and turns the mini-map under the player.
  void UpdateMiniMap();
  /// Toggles stunt mode of the car driven; the first time ever it shows the stunt help, pausing.
  void ActivateStuntMode();
  /// Closes the stunt help and lets time run again.
  void HideStuntHelp();
  /// The hover car's height follows the hover slider.
  void OnHoverChanged();

  // --- The full-screen map (UIManagerMap.cpp) ---
  /// Opens the map on the player at the zoom it had last, with time stopped, or closes it.
  void OpenMap(bool open);
  /// Brings the player back to the middle of the view (zooming in from the widest zoom).
  void LocatePlayerOnMap();
  /// Puts the marker icon at a touched screen point and the world marker at the matching place.
  void PlaceMarkerOnWorld(engine::Vec2 markerCanvasPos);
  /// Hides the world marker and the marker icon.
  void RemoveMarker();
  /// Time runs again and the menu loads.
  void GoToMenu();
  /// Ends the game, as the menu's quit does (the pause screen's 退出).
  void QuitGame();
  /// Map picture units per metre, and the map's zoom on its first opening.
  static constexpr float kMapUnitsPerMetre = 0.428f;
  static constexpr float kMapOpenZoom = 8;
  /// The map picture's anchored position that puts the world point (x, z) in
  /// the middle of the view at `zoom`.
  static engine::Vec2 MapPositionFor(float x, float z, float zoom);
  /// The world point (x, z) in the middle of the view for a picture position and zoom.
  static engine::Vec2 MapCentreFor(engine::Vec2 picture, float zoom);

  /// The clock text for a time of day in hours: 7.5 reads "07:30".
  static std::string ClockText(float hours);
  /// Shows or hides a panel or button that may be unset.
  static void Show(const ObjectRef& o, bool show);

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;
  void OnFrame() override;

 private:
  static bool Shown(const ObjectRef& o);
  /// The clock text from the time of day.
  void RefreshClock();
  void FindGrabber();
  engine::SceneObject* ObjectInView() const;
  void KeyboardShortcuts();
  void FollowStunt();
  void SetTrigger(const char* name);

  double fpsSampleStart_ = 0;  // real time of the last frame-rate sample
};

}  // namespace game
