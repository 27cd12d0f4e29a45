#pragma once
// The animator: plays an animator controller on its object. Game code drives it
// by named parameters and triggers; its clips call methods of the object's
// components at marked times (animation events) and drive their fields. The
// animation system advances every enabled animator on an active object once a
// frame, after the timed sequences; a disabled animator neither advances nor
// fires events. Without a controller an animator does nothing.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatedFields.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorLayerState.h"
#include "engine/anim/AnimatorParameters.h"
#include "engine/core/Component.h"

namespace engine {

/// Where a layer's playback is; the name views the controller (valid while it is in use).
struct AnimatorStateInfo {
  std::string_view name;     // "" when there is no such state
  float normalizedTime = 0;  // passes so far: 2.25 is a quarter into the third pass
  float length = 0;          // seconds of one pass
  float speed = 1;
  bool loop = false;
  const AnimationClip* clip = nullptr;

  bool IsName(std::string_view stateName) const { return name == stateName; }
};

class Animator : public Behaviour {
  ENGINE_CLASS(Animator, Behaviour)

 public:
  std::shared_ptr<AnimatorController> controller;  // content: "anim/weapon.controller.json"
  float speed = 1;
  bool unscaledTime = false;        // animates in real time (menus shown while the game is paused)
  bool keepStateOnDisable = false;  // else switching it on again starts afresh from the defaults
  /// Far from the animation system's detail focus, advanced every few frames
  /// (by the time since the last): for crowds of figures too far away to see it.
  bool lowRateWhenFar = false;

  ~Animator() override;

  void SetFloat(const std::string& name, float value);
  /// Moves the float towards `value` with a critically damped filter (settling
  /// in about `dampTime`), one step of `deltaTime`.
  void SetFloat(const std::string& name, float value, float dampTime, float deltaTime);
  float GetFloat(const std::string& name);
  void SetInteger(const std::string& name, int value);
  int GetInteger(const std::string& name);
  void SetBool(const std::string& name, bool value);
  /// Also reads whether a trigger is set.
  bool GetBool(const std::string& name);
  /// Sets a trigger; it stays set until a transition that tests it fires.
  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);

  /// Jumps to a state of the first layer that has it, from its start.
  void Play(const std::string& state);
  /// Jumps to a state of `layer` (-1: the first layer that has it) at
  /// `normalizedTime`; the events it jumps over do not fire.
  void Play(const std::string& state, int layer, float normalizedTime = 0);

  int layerCount() const;
  int GetLayerIndex(const std::string& name) const;
  float GetLayerWeight(int layer) const;
  /// Blends the layer's fields over the layers below; at 0 it also fires no events.
  void SetLayerWeight(int layer, float weight);

  AnimatorStateInfo GetCurrentStateInfo(int layer) const;
  /// The state being faded in; empty when the layer is not in a transition.
  AnimatorStateInfo GetNextStateInfo(int layer) const;
  bool IsInTransition(int layer) const;
  /// 0 to 1 through the cross-fade in progress (0 when there is none).
  float GetTransitionProgress(int layer) const;

  /// Moves playback on by `delta` seconds (times `speed`): transitions, fields,
  /// then the events passed. The animation system calls it every frame.
  void Advance(float delta);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class AnimationSystem;
  /// Every enabled animator on an active object, in every world.
  static std::vector<Animator*>& Live();

  bool Bind() const;
  const AnimatorLayerState* Layer(int layer) const;
  AnimatorStateInfo Info(int layer, int state, double time) const;
  int Param(const std::string& name, AnimatorParameterType type);
  void FireEvents(const std::vector<FiredEvent>& events, const AnimatorController* playing);
  void Fire(const FiredEvent& fired);
  void Join();
  void Leave();

  // Playback of the bound controller; bound on first use (hence mutable).
  mutable const AnimatorController* bound_ = nullptr;
  mutable std::shared_ptr<AnimatorController> held_;
  mutable std::vector<AnimatorLayerState> layers_;
  mutable AnimatorParameters params_;
  mutable AnimatedFields fields_;
  mutable bool stale_ = true;
  bool everEnabled_ = false;
  int liveSlot_ = -1;
  // At a low rate: this animator's turn among the others, and the time not yet played.
  unsigned lowRateTurn_ = 0;
  float owed_ = 0;
};

}  // namespace engine
