/*
 * The constructor builds everything except the effects manager, then runs one frame and clears the
 * clips recorded so far, so tests start from a silent record. A test calls MakeFx itself, which
 * lets it choose whether there is an animator and puts the manager after the view. It then moves
 * time with Run and reads results through the shared pointers, Played and Pitch.
 */
#pragma once
// A small town for the effects and audio managers: a player with its camera
// and view, the HUD's slow-motion button, the audio manager on the null output
// with its ambience loops, and the effects manager on an object of its own.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/content/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/particles/ParticleSystemManager.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "game/core/GameManager.h"
#include "game/fx/AudioManager.h"
#include "game/fx/FxManager.h"
#include "game/player/Look.h"
#include "game/player/PlayerController.h"
#include "game/ui/UIManager.h"

namespace game::test {

using engine::SceneObject;
using engine::Vec3;

class FxTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1 / 60.0f;

  FxTest() {
    // A fixed seed makes the engine's random choices repeat from run to run.
    engine::Random::Seed(11);
    world.clock().maximumDeltaTime = 0.25f;
    MakePlayer();
    MakeHud();
    MakeAudioManager();
    world.CreateObject("GameManager")->AddComponent<GameManager>();
    world.Frame(kFrame);
    output().ClearPlayed();  // the ambience loops starting
  }

  /// The effects manager, created now (after the player's view, as in the town).
  FxManager* MakeFx(bool withAnimator = false) {
    SceneObject* o = world.CreateObject("FxManager");
    // The animator goes on first, so it is already on the object when the manager is added.
    if (withAnimator) {
      auto* a = o->AddComponent<engine::Animator>();
      a->controller = engine::Assets::Load<engine::AnimatorController>("anim/fxmanager.controller.json");
    }
    fx = o->AddComponent<FxManager>();
    return fx;
  }

  void Run(float seconds, float dt = kFrame) {
    // Rounds to the nearest whole frame, so float error in the division cannot drop one: 0.25 s
    // gives 15 frames. The seconds are unscaled; at a time scale of 0.5, 2 s of frames make one
    // second of game time.
    for (long n = std::lround(seconds / dt); n > 0; --n) world.Frame(dt);
  }

  /// Clips played since the last call.
  std::vector<std::string> Played() {
    // Held as a copy, so clearing the record does not empty the list being returned.
    auto names = output().PlayedClips();
    output().ClearPlayed();
    return names;
  }

  float Pitch() {
    // Should the mixer leave this unset, the caller gets 0, which matches neither the normal pitch
    // of 1 nor the slowed 0.7.
    float pitch = 0;
    audio.mixer().GetFloat("MyPitch", pitch);
    return pitch;
  }

  // The cast is unchecked, so it holds only while the audio system runs on the null output.
  engine::NullAudioBackend& output() { return static_cast<engine::NullAudioBackend&>(audio.backend()); }

  // Declared before the world and its systems, so the log is already off stderr while they are
  // being built.
  struct Quiet {
    Quiet() { engine::Log::SetStderr(false); }
  } quiet;
  // Must stay above the three systems, which are built with a reference to it: members are created
  // from top to bottom and destroyed in reverse, so the world outlives them.
  engine::World world;
  engine::AnimationSystem animation{world};
  engine::AudioSystem audio{world};
  engine::ParticleSystemManager particles{world};
  PlayerController* player = nullptr;
  Look* look = nullptr;
  UIManager* ui = nullptr;
  AudioManager* sound = nullptr;
  // Null until MakeFx is called.
  FxManager* fx = nullptr;

 private:
  void MakePlayer() {
    SceneObject* body = world.CreateObject("Player");
    body->tag = "Player";
    SceneObject* eyes = world.CreateObject("Eyes");
    eyes->tag = "MainCamera";
    eyes->transform().SetParent(&body->transform(), false);
    eyes->AddComponent<engine::Camera>();
    look = eyes->AddComponent<Look>();
    // The base value for the sensitivity checks: 12 at normal speed, 6 while aiming.
    look->iniSensitivity = 12;
    player = body->AddComponent<PlayerController>();
  }

  void MakeHud() {
    ui = world.CreateObject("Hud")->AddComponent<UIManager>();
    ui->SlowMoBTN = world.CreateObject("SlowMoBTN")->AddComponent<engine::Image>();
    ui->slowMoSlider = world.CreateObject("SlowMoBar")->AddComponent<engine::Image>();
    ui->slowMoTxt = world.CreateObject("SlowMoLabel");
    // Starts hidden, so a test that finds it active knows that slow motion switched it on.
    ui->slowMoTxt->SetActive(false);
  }

  void MakeAudioManager() {
    SceneObject* o = world.CreateObject("AudioManager");
    o->AddComponent<engine::AudioSource>()->playOnAwake = false;
    sound = o->AddComponent<AudioManager>();
    sound->door = engine::AudioClip::Get("door");
    sound->thunder = engine::AudioClip::Get("thunder");
    // The shared prefix matters, because the night noise test recognises these clips by it.
    for (const char* name : {"spooky", "spooky2", "spooky3"}) sound->spookySounds.push_back(engine::AudioClip::Get(name));
    sound->dayAmb = Loop("DayAmb", "day_ambience");
    sound->nightAmb = Loop("NightAmb", "night_ambience");
  }

  engine::AudioSource* Loop(const char* name, const char* clip) {
    auto* s = world.CreateObject(name)->AddComponent<engine::AudioSource>();
    s->clip = engine::AudioClip::Get(clip);
    s->loop = true;
    // Already playing but silent, so an ambience is heard only once something raises its volume.
    s->volume = 0;
    s->Play();
    return s;
  }
};

}  // namespace game::test
