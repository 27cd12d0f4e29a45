#pragma once
// The player's phone: its home screen opens the car app (vehicles ordered by
// a rewarded video, two sold for money), the cheat app (a text field and an
// enter key), the coin app (free cash for a video) and the selfie camera with
// its lenses, zoom, shutter and share screen. Every key plays the key sound.
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Sequence.h"

namespace engine {
class InputField;
class SceneObject;
}  // namespace engine

namespace game {

class GameManager;
class Look;
class ShareImage;

class IVorn : public engine::Behaviour {
  ENGINE_CLASS(IVorn, engine::Behaviour)

 public:
  using ObjectRef = engine::Ref<engine::SceneObject>;

  ObjectRef carApp, coinApp, cheatApp, viewPic;
  engine::Ref<ShareImage> shareImg;
  /// The rewarded videos the phone offers, registered while it is enabled.
  bool buyCar = false, buyCash = false;

  // --- App panels ---
  void Click_OpenCarApp(bool open);
  void Click_OpenCheatsApp(bool open);
  void Click_OpenCoinApp(bool open);
  /// The coin app's video key: the key sound, then a rewarded video worth 8000.
  void Click_GetFreeCoins();

  // --- Cheats ---
  /// Matches the cheat field's text against the world manager's codes, ignoring case.
  void ProcessEnteredCheat();
  /// The on-screen keyboard: a letter or digit joins the cheat field's text.
  void TypeCheatKey(std::string key);
  /// The on-screen keyboard's delete key.
  void EraseCheatKey();

  // --- Car orders: each stores its order and asks for the video that pays for it ---
  void Click_OrderDrifty();
  void Click_OrderLambo();
  void Click_OrderRampy();
  void Click_OrderBuggati();
  void Click_OrderKart();
  void Click_OrderQuad();
  void Click_OrderSkateBoard();
  void Click_OrderDelorean();
  void Click_OrderSanchez();
  void Click_OrderCycle();
  void Click_OrderThanos();
  void Click_OrderMusclCar();
  void Click_OrderSanta();
  /// The video's reward: runs the pending order and drops its vehicle 0.1 s later.
  void VideogetCar();
  /// The free-cash reward: 8000 more, saved at once.
  void VideoGetCash();

  // --- Vehicles for money ---
  /// The chair, for 399 when the balance is at least 400.
  void GetChair_Coins();
  /// The race car, for 1000 when the balance is at least 1001.
  void GetFormulaCar_Coins();
  /// Spawn and pay without a check.
  void SpawnChair();
  void SpawnFormula();

  // --- Selfie camera ---
  void OpenSelfieCamera(bool open);
  /// Swaps the front and rear lens; the zoom goes back to 60 degrees.
  void SwitchCameraMode();
  /// Field of view 60 - 30 x the zoom slider.
  void SetCamZoom();
  /// The shutter: hides the controls, shows the watermark, and takes the picture 0.05 s later.
  void CapturePhoto();
  void TakePhotoNow();
  void ShowSelfieUI();
  void SharePhoto();
  /// The share screen; game time stands still while it is shown.
  void ShowShareScreen(bool show);

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  static void KeySound();
  /// Stores one of the world manager's orders as the pending one and asks for its video.
  void StoreOrder(void (GameManager::*order)());
  void PostRewardedVideo(void (IVorn::*reward)());
  /// Buys a vehicle when the balance is at least `needed`.
  void BuyForMoney(int needed, void (IVorn::*deliver)());
  engine::InputField* CheatField() const;
  /// The real keyboard's Return in the cheat field works as the enter key.
  void OnCheatFieldDone();
  /// Shows or hides the weapon the player holds (its holder, with the others).
  static void ShowWeaponInHand(bool show);
  /// Remembers the view's pitch as the selfie camera opens and puts it back as it closes.
  void KeepPitch(Look& look, bool selfieOpens);
  engine::Sequence FlashAfterPicture();
  engine::Ref<engine::InputField> listenedField_;
  int endEditHandle_ = -1;
  /// The view's pitch when the selfie camera opened: drags on its zoom slider
  /// and keys turn the first-person view meanwhile, which closing undoes.
  std::optional<float> pitchBeforeSelfie_;
};

}  // namespace game
