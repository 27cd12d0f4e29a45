/*
 * Turns presses on the phone's screens into calls on the world manager, the bank, the HUD and the
 * player's cameras. A car order is stored in the world manager's `currentOrder`, then a rewarded
 * video is requested, and its callback runs VideogetCar, which consumes the order; free cash takes
 * the same road to VideoGetCash. Vehicles sold for money go through BuyForMoney, which checks
 * balance and delivery before a Spawn method delivers and charges. A photo is a timed chain from
 * CapturePhoto through TakePhotoNow to ShowSelfieUI. The managers are looked up again at each use
 * and may be absent.
 */
#include "game/phone/IVorn.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/platform/AdService.h"
#include "engine/render/Camera.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "game/combat/Shooter.h"
#include "game/combat/Weapon.h"
#include "game/core/GameManager.h"
#include "game/core/TimeKeeper.h"
#include "game/economy/Bank.h"
#include "game/economy/Inventory.h"
#include "game/fx/AudioManager.h"
#include "game/fx/FxManager.h"
#include "game/phone/ShareImage.h"
#include "game/player/FirstPersonController.h"
#include "game/player/Look.h"
#include "game/player/PlayerController.h"
#include "game/ui/TipsMgr.h"
#include "game/ui/UIManager.h"

namespace game {

// TakePhotoNow and ShowSelfieUI are also named as strings in the Invoke calls below, so a rename
// has to change both places.
ENGINE_REGISTER(IVorn) {
  using Self = IVorn;
  type.Field("carApp", &Self::carApp)
      .Field("coinApp", &Self::coinApp)
      .Field("cheatApp", &Self::cheatApp)
      .Field("viewPic", &Self::viewPic)
      .Field("shareImg", &Self::shareImg)
      .Field("buyCar", &Self::buyCar)
      .Field("buyCash", &Self::buyCash)
      .Method("Click_OpenCarApp", &Self::Click_OpenCarApp)
      .Method("Click_OpenCheatsApp", &Self::Click_OpenCheatsApp)
      .Method("Click_OpenCoinApp", &Self::Click_OpenCoinApp)
      .Method("Click_GetFreeCoins", &Self::Click_GetFreeCoins)
      .Method("ProcessEnteredCheat", &Self::ProcessEnteredCheat)
      .Method("TypeCheatKey", &Self::TypeCheatKey)
      .Method("EraseCheatKey", &Self::EraseCheatKey)
      .Method("Click_OrderDrifty", &Self::Click_OrderDrifty)
      .Method("Click_OrderLambo", &Self::Click_OrderLambo)
      .Method("Click_OrderRampy", &Self::Click_OrderRampy)
      .Method("Click_OrderBuggati", &Self::Click_OrderBuggati)
      .Method("Click_OrderKart", &Self::Click_OrderKart)
      .Method("Click_OrderQuad", &Self::Click_OrderQuad)
      .Method("Click_OrderSkateBoard", &Self::Click_OrderSkateBoard)
      .Method("Click_OrderDelorean", &Self::Click_OrderDelorean)
      .Method("Click_OrderSanchez", &Self::Click_OrderSanchez)
      .Method("Click_OrderCycle", &Self::Click_OrderCycle)
      .Method("Click_OrderThanos", &Self::Click_OrderThanos)
      .Method("Click_OrderMusclCar", &Self::Click_OrderMusclCar)
      .Method("Click_OrderSanta", &Self::Click_OrderSanta)
      .Method("VideogetCar", &Self::VideogetCar)
      .Method("VideoGetCash", &Self::VideoGetCash)
      .Method("GetChair_Coins", &Self::GetChair_Coins)
      .Method("GetFormulaCar_Coins", &Self::GetFormulaCar_Coins)
      .Method("SpawnChair", &Self::SpawnChair)
      .Method("SpawnFormula", &Self::SpawnFormula)
      .Method("OpenSelfieCamera", &Self::OpenSelfieCamera)
      .Method("SwitchCameraMode", &Self::SwitchCameraMode)
      .Method("SetCamZoom", &Self::SetCamZoom)
      .Method("CapturePhoto", &Self::CapturePhoto)
      .Method("TakePhotoNow", &Self::TakePhotoNow)
      .Method("ShowSelfieUI", &Self::ShowSelfieUI)
      .Method("SharePhoto", &Self::SharePhoto)
      .Method("ShowShareScreen", &Self::ShowShareScreen);
}

namespace {

constexpr float kSpawnDelay = 0.1f;  // after the order runs
constexpr float kShutterDelay = 0.05f;
constexpr float kControlsBackDelay = 0.1f;
constexpr int kFreeCash = 8000;
// The balance needed is one more than the price, so a buyer keeps at least 1: 400 - 399 for the
// chair, 1001 - 1000 for the race car.
constexpr int kChairNeeds = 400, kChairPrice = 399;
constexpr int kFormulaNeeds = 1001, kFormulaPrice = 1000;
constexpr float kWideAngle = 60;  // the selfie camera's field of view at no zoom
constexpr float kZoomRange = 30;  // degrees narrower at full zoom
const char* const kNoMoney = "您的金钱不足!";

// Works byte by byte. The unsigned char parameter matters, because std::tolower is undefined for
// the negative values a plain char can hold.
std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

PlayerController* Player() {
  GameManager* gm = GameManager::Instance.Get();
  return gm ? gm->player.Get() : nullptr;
}

engine::Camera* SelfieCam() {
  PlayerController* p = Player();
  return p ? p->selfieCam.Get() : nullptr;
}

// Euler angles read back in [0, 360): the rear lens looks along the player's view.
bool IsYaw(const engine::Camera& cam, float yaw) {
  // The difference is measured around the circle: an angle read back as 359.995 against yaw 0
  // gives 359.995, and 360 - 359.995 = 0.005 is within the tolerance.
  float d = std::fmod(std::fabs(cam.transform().localEulerAngles().y - yaw), 360.0f);
  return std::min(d, 360 - d) < 0.01f;
}

}  // namespace

void IVorn::OnCreate() {
  if (!shareImg) shareImg = GetComponent<ShareImage>();
}

void IVorn::OnStart() {
  if (engine::InputField* field = CheatField()) {
    // The field is remembered because OnDestroy must remove the listener from this very one,
    // whatever the HUD refers to by then.
    listenedField_ = field;
    endEditHandle_ = field->onEndEdit.AddListener([this](const std::string&) { OnCheatFieldDone(); });
  }
}

void IVorn::OnDestroy() {
  // The listener captures a bare `this`, so it must not outlive the phone.
  if (engine::InputField* field = listenedField_.Get()) field->onEndEdit.RemoveListener(endEditHandle_);
}

// The desktop's advertising stand-in needs nothing registered; the flags say
// the phone's two videos are on offer.
void IVorn::OnEnable() { buyCar = buyCash = true; }

// These flags are read when a video ends, not only when it is asked for: clearing them here
// withholds the reward of a video still running.
void IVorn::OnDisable() { buyCar = buyCash = false; }

void IVorn::KeySound() {
  if (AudioManager* a = AudioManager::Instance.Get()) a->PlayGlobalAudio(a->DigiButton);
}

// --- App panels ---

void IVorn::Click_OpenCarApp(bool open) {
  UIManager::Show(carApp, open);
  KeySound();
}

void IVorn::Click_OpenCheatsApp(bool open) {
  UIManager::Show(cheatApp, open);
  KeySound();
}

void IVorn::Click_OpenCoinApp(bool open) {
  UIManager::Show(coinApp, open);
  KeySound();
}

void IVorn::Click_GetFreeCoins() {
  KeySound();
  PostRewardedVideo(&IVorn::VideoGetCash);
}

// --- Cheats ---

engine::InputField* IVorn::CheatField() const {
  UIManager* ui = UIManager::Instance.Get();
  return ui ? ui->cheatInput.Get() : nullptr;
}

// The position of a code in `cheatCodes` is the id passed to ActivateCheat, so reordering that
// list changes what the codes do. The whole text must match, and of two equal codes the first
// wins.
void IVorn::ProcessEnteredCheat() {
  KeySound();
  GameManager* gm = GameManager::Instance.Get();
  engine::InputField* field = CheatField();
  if (!gm || !field) {
    engine::Log::Warning("cheat not checked: ", gm ? "the HUD has no cheat field" : "no world manager");
    return;
  }
  const std::string typed = Lower(field->text());
  for (size_t id = 0; id < gm->cheatCodes.size(); ++id) {
    if (Lower(gm->cheatCodes[id]) == typed) {
      gm->ActivateCheat(static_cast<int>(id));
      return;
    }
  }
  if (UIManager* ui = UIManager::Instance.Get()) ui->ShowOtherMessage("Wrong Cheat!");
}

// Return sends the code and the field stays ready for the next one, so the
// keys typed after it never reach the walk or the weapons; only closing the
// phone (or Escape) lets the keyboard go.
void IVorn::OnCheatFieldDone() {
  // Editing can end without Return, for instance by losing focus; then the text is neither checked
  // nor cleared.
  if (!engine::Input::GetKeyDown(engine::Key::Return)) return;
  ProcessEnteredCheat();
  if (engine::InputField* field = CheatField()) {
    // Cleared only after ProcessEnteredCheat has read the text, and without telling the field's
    // change listeners.
    field->SetTextWithoutNotify("");
    field->ActivateInputField();
  }
}

void IVorn::TypeCheatKey(std::string key) {
  KeySound();
  if (engine::InputField* field = CheatField()) field->SetText(field->text() + key);
}

void IVorn::EraseCheatKey() {
  KeySound();
  engine::InputField* field = CheatField();
  // An empty text must stop here, since `size() - 1` below would wrap around to a huge index.
  if (!field || field->text().empty()) return;
  std::string text = field->text();
  // Drop the whole last character, however many bytes it takes.
  size_t end = text.size() - 1;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  // UTF-8 continuation bytes have the form 10xxxxxx, and the loop steps back over them to the lead
  // byte. For "a€", bytes 61 E2 82 AC, `end` goes from 3 to 1 and "a" is left.
  text.erase(end);
  field->SetText(text);
}

// --- Car orders ---

void IVorn::StoreOrder(void (GameManager::*order)()) {
  GameManager* gm = GameManager::Instance.Get();
  KeySound();
  if (!gm) {
    engine::Log::Warning("no vehicle ordered: no world manager");
    return;
  }
  if (!gm->CanDeliver()) return;  // refused before it is paid for
  // The order may run long after this call, so it holds a Ref and looks the manager up again
  // instead of keeping the raw pointer.
  engine::Ref<GameManager> target = gm;
  // There is one pending slot: ordering again before the video ends replaces the earlier vehicle.
  gm->currentOrder = [target, order] {
    if (GameManager* g = target.Get()) (g->*order)();
  };
  PostRewardedVideo(&IVorn::VideogetCar);
}

// These handlers differ only in the manager method they store. Some names differ between the two
// sides, such as Click_OrderSkateBoard and OrderSkate, so match them by the pointer.
void IVorn::Click_OrderDrifty() { StoreOrder(&GameManager::OrderDrifty); }
void IVorn::Click_OrderLambo() { StoreOrder(&GameManager::OrderLambo); }
void IVorn::Click_OrderRampy() { StoreOrder(&GameManager::OrderRampy); }
void IVorn::Click_OrderBuggati() { StoreOrder(&GameManager::OrderBuggati); }
void IVorn::Click_OrderKart() { StoreOrder(&GameManager::OrderKart); }
void IVorn::Click_OrderQuad() { StoreOrder(&GameManager::OrderQuad); }
void IVorn::Click_OrderSkateBoard() { StoreOrder(&GameManager::OrderSkate); }
void IVorn::Click_OrderDelorean() { StoreOrder(&GameManager::OrderDelorean); }
void IVorn::Click_OrderSanchez() { StoreOrder(&GameManager::OrderSanchez); }
void IVorn::Click_OrderCycle() { StoreOrder(&GameManager::OrderCycle); }
void IVorn::Click_OrderThanos() { StoreOrder(&GameManager::OrderThanos); }
void IVorn::Click_OrderMusclCar() { StoreOrder(&GameManager::OrderMuscleCar); }
void IVorn::Click_OrderSanta() { StoreOrder(&GameManager::OrderSanta); }

// Picks the offer flag that belongs to the reward: `buyCash` for VideoGetCash, `buyCar` for
// anything else. A further kind of reward would need its own case here.
void IVorn::PostRewardedVideo(void (IVorn::*reward)()) {
  // The callback can come after the phone is destroyed, so it captures a Ref and tests it before
  // use.
  engine::Ref<IVorn> self = this;
  // A video already showing refuses this one at once; its own reward then
  // runs the order stored last.
  const bool IVorn::*offered = reward == &IVorn::VideoGetCash ? &IVorn::buyCash : &IVorn::buyCar;
  engine::AdService::ShowRewardedVideo([self, reward, offered](bool granted) {
    // A phone switched off meanwhile has released its videos: no reward then.
    if (IVorn* phone = self.Get(); phone && granted && phone->*offered) (phone->*reward)();
  });
}

void IVorn::VideogetCar() {
  GameManager* gm = GameManager::Instance.Get();
  if (!gm || !gm->currentOrder) return;
  // The order is moved out and the slot emptied before it runs. A second reward then finds nothing
  // to run, and an order stored during the call is not wiped. The explicit null is needed because
  // a moved-from function object need not be empty.
  GameManager::CarOrder order = std::move(gm->currentOrder);
  gm->currentOrder = nullptr;
  order();
  gm->Invoke("SpawnOrderedCar", kSpawnDelay);
}

void IVorn::VideoGetCash() {
  Bank* bank = Bank::Instance.Get();
  // Without a bank nothing is saved either, so the saved reward and the balance do not drift apart
  // here.
  if (!bank) {
    engine::Log::Warning("free cash not paid: no bank");
    return;
  }
  bank->CollectMoney(kFreeCash);
  Inventory::SaveReward(kFreeCash);
  if (UIManager::Instance) UIManager::Instance->UpdateMoneyText();
}

// --- Vehicles for money ---

void IVorn::BuyForMoney(int needed, void (IVorn::*deliver)()) {
  Bank* bank = Bank::Instance.Get();
  // The test is against the needed balance, not the price: with 399 the chair is refused although
  // it costs 399.
  if (!bank || bank->MyMoney < needed) {
    engine::Log::Info("钱不够");
    if (TipsMgr::instance) TipsMgr::instance->m_Showtips(kNoMoney);
    return;
  }
  KeySound();
  // Delivery is checked before paying. With no world manager the call goes on to the Spawn method,
  // which logs the reason and charges nothing.
  if (GameManager* gm = GameManager::Instance.Get(); gm && !gm->CanDeliver()) return;  // nothing paid
  (this->*deliver)();
}

void IVorn::GetChair_Coins() { BuyForMoney(kChairNeeds, &IVorn::SpawnChair); }
void IVorn::GetFormulaCar_Coins() { BuyForMoney(kFormulaNeeds, &IVorn::SpawnFormula); }

// Delivers first and deducts after, so the early return above the spawn costs the player nothing.
void IVorn::SpawnChair() {
  GameManager* gm = GameManager::Instance.Get();
  if (!gm || !gm->O_Chair) {
    engine::Log::Warning("the chair is not delivered: ", gm ? "O_Chair is not set" : "no world manager");
    return;  // nothing delivered, nothing paid
  }
  gm->SpawnChair();
  if (Bank::Instance) Bank::Instance->DeductMoney(kChairPrice);
}

// Follows the same order as SpawnChair: check the template, spawn, then charge.
void IVorn::SpawnFormula() {
  GameManager* gm = GameManager::Instance.Get();
  if (!gm || !gm->O_Formula) {
    engine::Log::Warning("the race car is not delivered: ", gm ? "O_Formula is not set" : "no world manager");
    return;
  }
  gm->SpawnFormula();
  if (Bank::Instance) Bank::Instance->DeductMoney(kFormulaPrice);
}

// --- Selfie camera ---

void IVorn::OpenSelfieCamera(bool open) {
  // Runs on opening and closing alike. A lens left at yaw 0 is swung to 180, so the selfie view
  // starts facing the player; a lens already at 180 is not touched and keeps its zoom.
  if (engine::Camera* cam = SelfieCam(); cam && IsYaw(*cam, 0)) SwitchCameraMode();
  if (PlayerController* p = Player()) {
    p->EnableSelfieMode(open);
    if (Look* look = p->look.Get()) KeepPitch(*look, open);
  }
  ShowWeaponInHand(!open);
  if (UIManager* ui = UIManager::Instance.Get()) ui->EnableSelfieUI(open);
}

void IVorn::KeepPitch(Look& look, bool selfieOpens) {
  if (selfieOpens) {
    // Opening twice in a row keeps the first pitch, as the second would already include turns made
    // in selfie mode.
    if (!pitchBeforeSelfie_) pitchBeforeSelfie_ = look.pitch;
    return;
  }
  // Closing without an opening before it has nothing to restore, and the view stays as it is.
  if (!pitchBeforeSelfie_) return;
  // Both pitch values are set together, so neither holds on to the angle from selfie mode.
  look.pitch = look.fPitch = *pitchBeforeSelfie_;
  pitchBeforeSelfie_.reset();
}

// The weapons hang in front of the first-person camera, apart from the arms
// that selfie mode hides; the selfie camera would see them floating there.
void IVorn::ShowWeaponInHand(bool show) {
  GameManager* gm = GameManager::Instance.Get();
  Weapon* gun = gm && gm->shooter ? gm->shooter->CurrentGun.Get() : nullptr;
  engine::Transform* holder = gun ? gun->transform().parent() : nullptr;
  // If the gun hangs directly on the shooter's own object, that object is left on, since switching
  // it off would take the shooter with it. A gun found here implies that `gm` and its shooter
  // exist.
  if (holder && &holder->object() != &gm->shooter->object()) holder->object().SetActive(show);
}

void IVorn::SwitchCameraMode() {
  engine::Camera* cam = SelfieCam();
  if (!cam) {
    engine::Log::Warning("no selfie camera to switch");
    return;
  }
  // Any yaw other than 180 counts as the rear lens, so an odd starting angle goes to the front
  // first.
  const bool toFront = !IsYaw(*cam, 180);
  PlayerController* p = Player();
  if (p && p->controller) p->controller->inverseDirection = toFront ? -1.0f : 1.0f;
  cam->transform().SetLocalEulerAngles(engine::Vec3(0, toFront ? 180 : 0, 0));
  cam->fieldOfView = kWideAngle;
  // Slider 0 matches the 60 degrees just set. Setting it without notification keeps listeners from
  // treating the reset as a drag by the player.
  if (UIManager* ui = UIManager::Instance.Get(); ui && ui->camSLider) ui->camSLider->SetValueWithoutNotify(0);
}

void IVorn::SetCamZoom() {
  UIManager* ui = UIManager::Instance.Get();
  engine::Camera* cam = SelfieCam();
  // A slider value of 0.5 gives 60 - 15 = 45 degrees, and 1 gives 30; a smaller angle brings the
  // subject closer.
  if (cam && ui && ui->camSLider) cam->fieldOfView = kWideAngle - kZoomRange * ui->camSLider->value();
  if (AudioManager* a = AudioManager::Instance.Get()) a->PlayGlobalAudio(a->tick);
}

// The HUD changes at once but the picture waits 0.05 s, leaving time for a frame without the
// controls to be drawn. The controls are due back 0.1 s after the picture, about 0.15 s after the
// press.
void IVorn::CapturePhoto() {
  if (UIManager* ui = UIManager::Instance.Get()) {
    UIManager::Show(ui->selfieUi, false);
    UIManager::Show(ui->logo, true);
  }
  Invoke("TakePhotoNow", kShutterDelay);
}

void IVorn::TakePhotoNow() {
  if (shareImg)
    shareImg->CaptureScreenShot();
  else
    engine::Log::Warning("no picture taken: the phone has no picture taker");
  // Scheduled even when no picture could be taken, because CapturePhoto has hidden the controls
  // and they would otherwise stay hidden.
  Invoke("ShowSelfieUI", kControlsBackDelay);
  StartSequence(FlashAfterPicture());
  if (AudioManager* a = AudioManager::Instance.Get()) a->PlayGlobalAudio(a->shutter);
}

// The white flash starts once the frame is captured, or the picture would be
// washed out by it.
engine::Sequence IVorn::FlashAfterPicture() {
  co_await engine::WaitEndOfFrame();
  // The HUD is looked up after the wait, as it may have gone while the sequence was suspended.
  if (UIManager* ui = UIManager::Instance.Get()) ui->Flash();
}

// Undoes the two HUD changes of CapturePhoto; anything more hidden there has to be brought back
// here.
void IVorn::ShowSelfieUI() {
  if (UIManager* ui = UIManager::Instance.Get()) {
    UIManager::Show(ui->selfieUi, true);
    UIManager::Show(ui->logo, false);
  }
}

void IVorn::SharePhoto() {
  KeySound();
  if (shareImg) shareImg->ShareScreenShot();
}

void IVorn::ShowShareScreen(bool show) {
  UIManager::Show(viewPic, show);
  // Slow motion is ended before game time is stopped or released, on showing and on hiding alike.
  FxManager::EndSlowMotion();
  // Stop and Release are given the same owner and the same label; keep the two texts identical, so
  // that the release refers to the stop made here.
  if (show)
    TimeKeeper::Stop(*this, "picture view");
  else
    TimeKeeper::Release(*this, "picture view");
}

}  // namespace game
