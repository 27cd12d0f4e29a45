/*
 * Runs a timed basketball mini-game: upward swipes throw the ball, baskets add score and seconds,
 * and the score is paid out when the clock runs down. StartGame arms throwing and starts two
 * repeating calls, the clock and the sweep that sends people off the court. Release only stores
 * the swipe's values and triggers the animation; ShootBall later launches the ball from those
 * stored values. GameOver pays, then StartReward, GiveReward and ExitBasketBall follow one another
 * by delayed calls, and the last resets timer and score for the next game.
 */
#include "game/activities/BasketBaller.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/nav/NavAgent.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "game/core/Tags.h"
#include "game/economy/Bank.h"
#include "game/fx/AudioManager.h"
#include "game/population/ManAI.h"
#include "game/ui/UIManager.h"

namespace game {

ENGINE_REGISTER(BasketBaller) {
  using Self = BasketBaller;
  // The delayed and repeating calls below name their methods by string, and each of those names is
  // registered here, so a rename has to change both places.
  type.Field("ball", &Self::ball)
      .Field("dir", &Self::dir)
      .Field("Arm", &Self::Arm)
      .Field("power", &Self::power)
      .Field("powX", &Self::powX)
      .Field("wind", &Self::wind)
      .Field("dunkPs", &Self::dunkPs)
      .Field("cashPs", &Self::cashPs)
      .Field("gameOverPs", &Self::gameOverPs)
      .Field("CanThrow", &Self::CanThrow)
      .Field("gameOn", &Self::gameOn)
      .Field("anim", &Self::anim)
      .Field("startPos", &Self::startPos)
      .Field("endPos", &Self::endPos)
      .Field("direction", &Self::direction)
      .Field("ball_IniPos", &Self::ball_IniPos)
      .Field("touchTimeStart", &Self::touchTimeStart)
      .Field("touchTimeFinish", &Self::touchTimeFinish)
      .Field("timeInterval", &Self::timeInterval)
      .Field("myCanvas", &Self::myCanvas)
      .Field("countTxt", &Self::countTxt)
      .Field("scoreTxt", &Self::scoreTxt)
      .Field("rewardTxt", &Self::rewardTxt)
      .Field("cheerGuy", &Self::cheerGuy)
      .Field("timer", &Self::timer)
      .Field("score", &Self::score)
      .Field("reward", &Self::reward)
      .Field("scoreReward", &Self::scoreReward)
      .Field("line", &Self::line)
      .Field("cam", &Self::cam)
      .Field("currentForce", &Self::currentForce)
      .Field("forwardPower", &Self::forwardPower)
      .Field("courtCentre", &Self::courtCentre)
      .Field("courtHalfSize", &Self::courtHalfSize)
      .Method("StartGame", &Self::StartGame)
      .Method("ShootBall", &Self::ShootBall)
      .Method("CountDown", &Self::CountDown)
      .Method("EnableThrow", &Self::EnableThrow)
      .Method("StartReward", &Self::StartReward)
      .Method("GiveReward", &Self::GiveReward)
      .Method("ExitBasketBall", &Self::ExitBasketBall)
      .Method("PopCounter", &Self::PopCounter)
      .Method("Dunk", &Self::Dunk)
      .Method("ScaleCanvas", &Self::ScaleCanvas)
      .Method("AnimateThrow", &Self::AnimateThrow)
      .Method("GameOver", &Self::GameOver)
      .Method("DisableAnimLayer", &Self::DisableAnimLayer)
      .Method("KeepCourtClear", &Self::KeepCourtClear);
}

namespace {

constexpr float kPopScale = 1.25f;
constexpr float kMinUpForce = -800;
constexpr float kSlowSwipe = 0.4f;  // seconds; slower swipes throw weaker
constexpr float kLineDepth = 0.4f;  // the finger marker's distance in front of the camera
constexpr float kClearEvery = 0.5f;  // seconds between two looks for people on the court
constexpr float kOffCourt = 1.5f;    // how far beyond its edge people are sent

// Takes a pointer to the member rather than the clip itself, so the clip is looked up only once
// the manager is known to exist; without one the call is silent.
void PlayGlobal(std::shared_ptr<engine::AudioClip> AudioManager::* clip) {
  if (AudioManager* audio = AudioManager::Instance.Get()) audio->PlayGlobalAudio(audio->*clip);
}

void PlayPs(const engine::Ref<engine::ParticleSystem>& ps) {
  if (ps) ps->Play();
}

/// The first finger on the screen, or the left mouse button where no finger is.
struct Pointer {
  bool pressed = false, released = false, held = false;
  engine::Vec2 position{0};
};

// While a finger is down the mouse is not read at all. A cancelled touch counts as a release, and
// held excludes the frames of the press and the release, so at most one of the three flags is set
// for a touch.
Pointer ReadPointer() {
  Pointer p;
  if (engine::Input::TouchCount() > 0) {
    const engine::Touch& t = engine::Input::GetTouch(0);
    p.position = t.position;
    p.pressed = t.phase == engine::TouchPhase::Began;
    p.released = t.phase == engine::TouchPhase::Ended || t.phase == engine::TouchPhase::Canceled;
    p.held = !p.pressed && !p.released;
    return p;
  }
  p.position = engine::Input::MousePosition();
  p.pressed = engine::Input::GetMouseButtonDown(0);
  p.released = engine::Input::GetMouseButtonUp(0);
  p.held = !p.pressed && !p.released && engine::Input::GetMouseButton(0);
  return p;
}

}  // namespace

// The upward part of the throw. forwardPower is the screen height divided by the swipe's upward
// length, so a half-screen swipe gives 2 and leaves power unchanged, while shorter ones lose
// force. With power 600, a quarter-screen swipe (4) gives 400, and taking 1 second over it divides
// that by 1.5, about 267. The floor applies before the division.
float BasketBaller::UpForce(float power, float forwardPower, float timeInterval) {
  float up = std::max(kMinUpForce, power - 100 * (forwardPower - 2));
  if (timeInterval > kSlowSwipe) up /= timeInterval + 0.5f;
  return up;
}

// The ball's local position is remembered here, before any throw moves it, because ShootBall puts
// the ball back there under Arm.
void BasketBaller::OnStart() {
  anim = GetComponent<engine::Animator>();
  if (ball) ball_IniPos = ball->transform().localPosition();
  ScaleCanvas();
}

void BasketBaller::ScaleCanvas() {
  // The lower bound of 1 keeps a screen of zero height from dividing by zero. At 16:9 the canvas
  // comes out about 14.8 wide.
  const float aspect = static_cast<float>(engine::Screen::width()) / static_cast<float>(std::max(1, engine::Screen::height()));
  if (myCanvas) myCanvas->SetSizeDelta({aspect * 10 - 3, 8.285f});
}

void BasketBaller::OnFrame() {
  if (CanThrow) ReadSwipe();
}

void BasketBaller::ReadSwipe() {
  const Pointer p = ReadPointer();
  if (p.pressed) {
    touchTimeStart = engine::Time::time();
    startPos = p.position;
    pressRecorded_ = true;
  } else if (p.released) {
    Release(p.position);
  } else if (p.held && line && cam) {
    line->transform().SetPosition(cam->ScreenToWorldPoint({p.position.x, p.position.y, kLineDepth}));
  }
}

// A release counts only after a press seen while throwing was armed, and only
// when the finger moved up: a tap or a downward stroke throws nothing (the
// throw's strength divides by the upward length).
void BasketBaller::Release(engine::Vec2 at) {
  if (!pressRecorded_) return;
  pressRecorded_ = false;
  // Start minus end, so an upward swipe has a negative y; the minus signs below turn it back.
  const engine::Vec2 swipe = startPos - at;
  if (-swipe.y <= 0) return;
  touchTimeFinish = engine::Time::time();
  timeInterval = touchTimeFinish - touchTimeStart;
  endPos = at;
  direction = swipe;
  // Must come before direction is normalised, since it needs the length in pixels. On a screen
  // 1080 high a swipe 540 upward gives 2.
  forwardPower = static_cast<float>(engine::Screen::height()) / -direction.y;
  direction /= std::max(std::hypot(direction.x, direction.y), 1e-6f);
  // A unit vector along the finger's motion divided by the swipe's time, so quicker swipes steer
  // harder: 45 degrees to the right in 0.25 seconds gives an x of about 2.8. The lower bound on
  // the time prevents a division by zero.
  currentForce = -direction / std::max(timeInterval, engine::Time::fixedDeltaTime());
  AnimateThrow();
}

// Disarms throwing for 2 seconds, so one swipe cannot start a second throw while the first plays.
void BasketBaller::AnimateThrow() {
  if (anim) anim->SetTrigger("Throw");
  CanThrow = false;
  Invoke("EnableThrow", 2);
}

// The check keeps a call still pending from the last throw from arming the game again after
// GameOver.
void BasketBaller::EnableThrow() {
  if (gameOn) CanThrow = true;
}

void BasketBaller::ShootBall() {
  if (!ball) return;
  engine::Transform& b = ball->transform();
  ball->object().SetActive(true);
  if (Arm) b.SetParent(&Arm->transform(), false);
  b.SetLocalPosition(ball_IniPos);
  // Both velocities are cleared so that the previous throw's motion does not add to this one.
  ball->velocity = engine::Vec3(0);
  ball->angularVelocity = engine::Vec3(0);
  // A kinematic body does not respond to forces, so this has to come before AddForce.
  ball->isKinematic = false;
  const engine::Transform& aim = dir ? dir->transform() : transform();
  // Only the sideways part of currentForce is used; the height comes from UpForce and the forward
  // push from power alone, 400 for a power of 600.
  const engine::Vec3 force = engine::math::kUp * UpForce(power, forwardPower, timeInterval) +
                             aim.forward() * (power / 1.5f) + aim.right() * (currentForce.x * powX);
  ball->AddForce(force, engine::ForceMode::Force);
  // Let go of it into the mini-game's set rather than the town, so that it
  // stays one of the set's (hidden with it) and is never taken for a loose
  // prop of the street.
  b.SetParent(transform().parent(), true);
}

// Wind acts along this object's forward axis for as long as the ball is active and not kinematic;
// a negative value blows the other way.
void BasketBaller::OnPhysicsStep() {
  if (ball && !ball->isKinematic && ball->object().activeInHierarchy())
    ball->AddForce(transform().forward() * wind, engine::ForceMode::Force);
}

// Neither timer nor score is reset here: they start as content or the last ExitBasketBall left
// them. The first tick comes after a second, the first court sweep without delay.
void BasketBaller::StartGame() {
  CanThrow = true;
  gameOn = true;
  ClearBoard();
  InvokeRepeating("CountDown", 1, 1);
  InvokeRepeating("KeepCourtClear", 0, kClearEvery);
  DisableAnimLayer();
}

// A new game starts on a clean board: the last game's tally is gone.
void BasketBaller::ClearBoard() {
  reward = 0;
  if (rewardTxt) rewardTxt->text = "";
  if (scoreTxt) scoreTxt->text = std::to_string(score);
  ShowClock();
}

// Tested in this object's own axes, so a rotated court works. Height is ignored, and
// courtHalfSize.y is the half length along z.
bool BasketBaller::OnCourt(engine::Vec3 point) const {
  const engine::Vec3 local = transform().InverseTransformPoint(point) - courtCentre;
  return std::abs(local.x) < courtHalfSize.x && std::abs(local.z) < courtHalfSize.y;
}

// With half sizes 7 and 14, a point at x 5, z 3 is 2 from the side and 11 from the end, so it goes
// to x 8.5 and keeps its z. The sign is kept, so people leave on the side they stand on.
engine::Vec3 BasketBaller::OffCourt(engine::Vec3 point) const {
  engine::Vec3 local = transform().InverseTransformPoint(point) - courtCentre;
  // Out across the nearer pair of edges.
  const float toSide = courtHalfSize.x - std::abs(local.x), toEnd = courtHalfSize.y - std::abs(local.z);
  if (toSide < toEnd)
    local.x = std::copysign(courtHalfSize.x + kOffCourt, local.x);
  else
    local.z = std::copysign(courtHalfSize.y + kOffCourt, local.z);
  local.y = 0;
  return transform().TransformPoint(local + courtCentre);
}

// GameOver does not cancel this repeating call; it cancels itself on the first run after gameOn
// turns false.
void BasketBaller::KeepCourtClear() {
  if (!gameOn) {
    CancelInvoke("KeepCourtClear");
    return;
  }
  for (ManAI* man : world().FindObjectsOfType<ManAI>()) {
    engine::NavAgent* agent = man->agent.Get();
    if (!man->IsAlive || !agent || !agent->isActiveAndEnabled()) continue;
    const engine::Vec3 at = man->transform().position();
    // The destination is checked too, so someone still outside but heading onto the court is
    // turned away before arriving.
    if (OnCourt(at) || OnCourt(agent->destination())) man->SetTarget(OffCourt(at));
  }
}

void BasketBaller::DisableAnimLayer() {
  if (anim) anim->SetLayerWeight(1, 0);
}

void BasketBaller::ShowClock() {
  if (countTxt) countTxt->text = std::to_string(timer) + "s";
}

// A basket can add seconds between ticks, so the end is decided here, after each decrement.
void BasketBaller::CountDown() {
  --timer;
  ShowClock();
  PlayGlobal(&AudioManager::tick);
  if (timer <= 0) GameOver();
}

void BasketBaller::OnTriggerEnter(engine::Collider& other) {
  if (other.object().tag == tags::kPhzx) Dunk();
}

void BasketBaller::Dunk() {
  PlayPs(dunkPs);
  if (cheerGuy) cheerGuy->SetTrigger("Cheer");
  PlayGlobal(&AudioManager::Dun);
  // Once the clock has reached zero no seconds are added, so a ball still in flight cannot restart
  // it.
  if (timer > 0) {
    timer += 3;
    ShowClock();
    PopCounter();
  }
  ++score;
  if (scoreTxt) scoreTxt->text = std::to_string(score);
}

// Works as a toggle: the first call enlarges the counter and schedules a second, which finds the
// scale is not 1 and restores it. A basket within those 0.2 seconds shrinks it early, and the
// pending call then pops it again, so it still ends at 1.
void BasketBaller::PopCounter() {
  if (!countTxt) return;
  engine::Transform* pop = countTxt->transform().parent();
  if (!pop) return;
  if (pop->localScale().y != 1) {
    pop->SetLocalScale(engine::Vec3(1));
  } else {
    pop->SetLocalScale(engine::Vec3(kPopScale));
    Invoke("PopCounter", 0.2f);
  }
}

// The payment uses score, so it has to happen before GiveReward starts counting that down.
void BasketBaller::GameOver() {
  CancelInvoke("CountDown");
  CanThrow = false;
  gameOn = false;
  PlayPs(gameOverPs);
  Invoke("StartReward", 2);
  // All the money is paid here; the tally afterwards only shows it.
  if (Bank* bank = Bank::Instance.Get()) bank->CollectMoney(scoreReward * score);
  if (UIManager::Instance) UIManager::Instance->UpdateMoneyText();
  engine::Log::Info("basketball over: ", score, " baskets, ", scoreReward * score, " paid");
}

void BasketBaller::StartReward() {
  if (anim) anim->SetTrigger("GameEnd");
  Invoke("GiveReward", 1);
}

// Moves one basket from score to the shown reward every 0.2 seconds, ending at the sum GameOver
// paid. Five baskets take five calls; the sixth finds zero and schedules the exit 2 seconds later.
void BasketBaller::GiveReward() {
  if (score <= 0) {
    Invoke("ExitBasketBall", 2);
    return;
  }
  --score;
  reward += scoreReward;
  if (rewardTxt) rewardTxt->text = std::to_string(reward);
  PlayPs(cashPs);
  PlayGlobal(&AudioManager::cash);
  Invoke("GiveReward", 0.2f);
}

// Restores the 50 seconds and the zero score that the next StartGame relies on.
void BasketBaller::ExitBasketBall() {
  reward = 0;
  timer = 50;
  score = 0;
  if (scoreTxt) scoreTxt->text = "0";
  if (UIManager::Instance)
    UIManager::Instance->StartMiniGame(false);
  else
    engine::Log::Info("basketball: no HUD to close the mini-game with");
}

}  // namespace game
