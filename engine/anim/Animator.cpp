/*
 * Plays a controller's layers on one object and gives access to its parameters, states and events.
 * Playback state is built lazily: the public calls go through Bind, which rebuilds parameters,
 * fields and layers when the controller has changed or a restart is due. Advance moves the layers
 * on and collects events, writes the blended fields, then fires the events, whose receivers may
 * change or destroy this animator. Enabled animators are listed in Live, which the animation
 * system walks each frame.
 */
#include "engine/anim/Animator.h"

#include <algorithm>

#include "engine/content/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"

namespace engine {

ENGINE_REGISTER(Animator) {
  using Self = Animator;
  type.Field("controller", &Self::controller)
      .Field("speed", &Self::speed)
      .Field("unscaledTime", &Self::unscaledTime)
      .Field("keepStateOnDisable", &Self::keepStateOnDisable)
      .Field("lowRateWhenFar", &Self::lowRateWhenFar)
      .Method("SetFloat", static_cast<void (Self::*)(const std::string&, float)>(&Self::SetFloat))
      .Method("GetFloat", &Self::GetFloat)
      .Method("SetInteger", &Self::SetInteger)
      .Method("GetInteger", &Self::GetInteger)
      .Method("SetBool", &Self::SetBool)
      .Method("GetBool", &Self::GetBool)
      .Method("SetTrigger", &Self::SetTrigger)
      .Method("ResetTrigger", &Self::ResetTrigger)
      .Method("Play", static_cast<void (Self::*)(const std::string&)>(&Self::Play));
}

// ---- parameters ----------------------------------------------------------------

int Animator::Param(const std::string& name, AnimatorParameterType type) {
  if (!Bind()) return -1;  // an animator without a controller ignores its parameters
  return params_.Find(name, type, object().Path());
}

void Animator::SetFloat(const std::string& name, float value) {
  int i = Param(name, AnimatorParameterType::Float);
  if (i < 0) return;
  params_.value(i) = value;
  // Setting a value outright drops the speed left from damping, so a later damped call starts from
  // rest.
  params_.velocity(i) = 0;
}

void Animator::SetFloat(const std::string& name, float value, float dampTime, float deltaTime) {
  int i = Param(name, AnimatorParameterType::Float);
  if (i < 0) return;
  // The velocity is kept with the parameter, so calls on successive frames continue one smooth
  // motion.
  params_.value(i) = math::SmoothDamp(params_.value(i), value, params_.velocity(i), dampTime, deltaTime);
}

float Animator::GetFloat(const std::string& name) {
  int i = Param(name, AnimatorParameterType::Float);
  return i < 0 ? 0.0f : params_.value(i);
}

void Animator::SetInteger(const std::string& name, int value) {
  int i = Param(name, AnimatorParameterType::Int);
  // Parameters of all types are stored as floats, so whole numbers beyond 16777216 may be rounded.
  if (i >= 0) params_.value(i) = static_cast<float>(value);
}

int Animator::GetInteger(const std::string& name) {
  int i = Param(name, AnimatorParameterType::Int);
  return i < 0 ? 0 : static_cast<int>(params_.value(i));
}

void Animator::SetBool(const std::string& name, bool value) {
  int i = Param(name, AnimatorParameterType::Bool);
  if (i >= 0) params_.value(i) = value ? 1.0f : 0.0f;
}

bool Animator::GetBool(const std::string& name) {
  int i = Param(name, AnimatorParameterType::Bool);
  return i >= 0 && params_.value(i) != 0;
}

void Animator::SetTrigger(const std::string& name) {
  int i = Param(name, AnimatorParameterType::Trigger);
  if (i >= 0) params_.value(i) = 1;
}

void Animator::ResetTrigger(const std::string& name) {
  int i = Param(name, AnimatorParameterType::Trigger);
  if (i >= 0) params_.value(i) = 0;
}

// ---- playback ----------------------------------------------------------------

bool Animator::Bind() const {
  // Must run before anything touches bound_ or layers_. A null controller still clears the old
  // playback state, and the result is then false.
  if (!stale_ && controller.get() == bound_) return bound_ != nullptr;
  // Holding the bound controller keeps its address from being reused, so comparing pointers above
  // reliably notices a new one.
  held_ = controller;
  bound_ = controller.get();
  stale_ = false;
  params_.Reset(bound_);
  fields_.Reset(bound_);
  layers_.clear();
  if (bound_)
    for (const auto& layer : bound_->layers) layers_.emplace_back().Reset(layer);
  return bound_ != nullptr;
}

// Layer -1 searches all layers, starting the state at its beginning.
void Animator::Play(const std::string& state) { Play(state, -1, 0); }

void Animator::Play(const std::string& state, int layer, float normalizedTime) {
  if (!Bind()) return;
  for (int li = 0; li < layerCount(); ++li) {
    if (layer >= 0 && li != layer) continue;
    const AnimatorLayer& def = bound_->layers[static_cast<size_t>(li)];
    if (int s = def.FindState(state); s >= 0) {
      // The first layer that has the state plays it; later layers with a state of the same name
      // are left alone.
      layers_[static_cast<size_t>(li)].Play(def, s, normalizedTime);
      return;
    }
  }
  Log::Warning("Animator on ", object().Path(), ": no state '", state, "'",
               layer >= 0 ? " on layer " + std::to_string(layer) : std::string());
}

int Animator::layerCount() const { return Bind() ? static_cast<int>(layers_.size()) : 0; }

int Animator::GetLayerIndex(const std::string& name) const { return Bind() ? bound_->FindLayer(name) : -1; }

const AnimatorLayerState* Animator::Layer(int layer) const {
  if (layer < 0 || layer >= layerCount()) return nullptr;
  return &layers_[static_cast<size_t>(layer)];
}

float Animator::GetLayerWeight(int layer) const {
  const AnimatorLayerState* ls = Layer(layer);
  // The base layer reports full weight whatever is stored for it, matching how the fields are
  // blended.
  return !ls ? 0.0f : layer == 0 ? 1.0f : ls->weight;
}

void Animator::SetLayerWeight(int layer, float weight) {
  // Layer binds first and checks the range, so the index is valid. The weight is stored as given
  // and clamped when the fields are blended.
  if (Layer(layer)) layers_[static_cast<size_t>(layer)].weight = weight;
}

// Needs a bound controller and valid indices, which callers get by going through Layer. The
// normalized time is not wrapped: 3 seconds into a 2 second state gives 1.5.
AnimatorStateInfo Animator::Info(int layer, int state, double time) const {
  const AnimatorState& s = bound_->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(state)];
  return {s.name, static_cast<float>(time / s.length()), s.length(), s.speed, s.loop(), s.clip.get()};
}

AnimatorStateInfo Animator::GetCurrentStateInfo(int layer) const {
  const AnimatorLayerState* ls = Layer(layer);
  return ls ? Info(layer, ls->state, ls->time) : AnimatorStateInfo{};
}

AnimatorStateInfo Animator::GetNextStateInfo(int layer) const {
  const AnimatorLayerState* ls = Layer(layer);
  return ls && ls->inTransition() ? Info(layer, ls->next, ls->nextTime) : AnimatorStateInfo{};
}

bool Animator::IsInTransition(int layer) const {
  const AnimatorLayerState* ls = Layer(layer);
  return ls && ls->inTransition();
}

float Animator::GetTransitionProgress(int layer) const {
  const AnimatorLayerState* ls = Layer(layer);
  return ls ? ls->fadeProgress() : 0.0f;
}

void Animator::Advance(float delta) {
  if (!Bind()) return;
  std::shared_ptr<AnimatorController> playing = held_;  // events may swap the controller
  float step = delta * speed;
  std::vector<FiredEvent> events;
  for (size_t li = 0; li < layers_.size(); ++li) {
    AnimatorLayerState& ls = layers_[li];
    // A layer without weight still moves on, keeping its place for when it is faded in, but its
    // events stay silent.
    bool fire = li == 0 || ls.weight > 0;
    ls.Advance(playing->layers[li], step, params_, fire, static_cast<int>(li), events);
  }
  // Fields are written before events fire, so receivers find the object in this frame's pose.
  fields_.Apply(object(), *playing, layers_);
  FireEvents(events, playing.get());
}

// ---- events ----------------------------------------------------------------

void Animator::FireEvents(const std::vector<FiredEvent>& events, const AnimatorController* playing) {
  // The token is held here because it can outlive the animator. Its alive flag has to be tested
  // before any member is touched, as a receiver may have destroyed this object.
  std::shared_ptr<LifeToken> self = Token();
  for (const FiredEvent& e : events) {
    // A receiver may destroy or switch off this animator, or make it jump.
    if (!self->alive || !isActiveAndEnabled()) return;
    // Events of a replaced controller are dropped, and so are those of a layer whose serial has
    // changed since they were collected. The controller tests come first because layers_ may have
    // been rebuilt with fewer layers. The loop goes on, since other layers may be unaffected.
    if (bound_ != playing || controller.get() != playing || layers_[static_cast<size_t>(e.layer)].serial != e.serial)
      continue;
    Fire(e);
  }
}

// Every component of the object that has the method receives the call.
void Animator::Fire(const FiredEvent& fired) {
  const AnimationEvent& e = *fired.event;
  std::string clipName = fired.clip->name;  // the clip may go while receivers run
  std::vector<Ref<Component>> receivers;
  // Weak references are gathered first, as a receiver may add or destroy components while the
  // calls run.
  for (const auto& c : object().components())
    if (c->Alive()) receivers.emplace_back(c.get());
  bool received = false;
  for (const Ref<Component>& ref : receivers) {
    Component* c = ref.Get();
    const MethodInfo* m = c ? c->Type().FindMethod(e.function) : nullptr;
    if (!m) continue;
    received = true;
    std::span<const Value> args;
    // A method without parameters is called even when the event carries an argument, which is then
    // left out.
    if (m->arity == 1 && !e.argument.IsNone()) args = std::span<const Value>(&e.argument, 1);
    std::string error;
    Value result;
    // A method that wants one argument the event lacks, or more than one, is reported as an error.
    // It still counts as received, so the warning below stays quiet.
    if (m->arity > 1 || (m->arity == 1 && args.empty()) || !m->call(*c, args, result, error))
      Log::Error("animation event '", e.function, "' of clip '", clipName, "' cannot call ", c->Type().Name(), ".",
                 e.function, error.empty() ? std::string() : ": " + error);
  }
  if (!received)
    Log::Warning("animation event '", e.function, "' of clip '", clipName, "' on ", object().Path(),
                 ": no component has that method");
}

// ---- lifecycle ----------------------------------------------------------------

std::vector<Animator*>& Animator::Live() {
  // One list serves all worlds; the animation system picks out its own.
  static std::vector<Animator*> live;
  return live;
}

void Animator::Join() {
  auto& live = Live();
  if (liveSlot_ >= 0) return;
  static unsigned turns = 0;
  // Turn 0 means none was given yet. The turn is kept when the animator is switched off and on
  // again.
  if (lowRateTurn_ == 0) lowRateTurn_ = ++turns;  // spreads the low-rate animators over the frames
  liveSlot_ = static_cast<int>(live.size());
  live.push_back(this);
}

void Animator::Leave() {
  auto& live = Live();
  if (liveSlot_ < 0) return;
  // The last entry moves into the gap, so leaving costs the same however long the list is, but its
  // order changes. When this animator is itself the last, the steps still hold because its slot is
  // cleared at the end.
  Animator* last = live.back();
  live[static_cast<size_t>(liveSlot_)] = last;
  last->liveSlot_ = liveSlot_;
  live.pop_back();
  liveSlot_ = -1;
}

void Animator::OnEnable() {
  // Enabling again marks the state for a rebuild at the next Bind, unless it is to be kept. The
  // first enabling does not, so parameters set beforehand survive.
  if (everEnabled_ && !keepStateOnDisable) stale_ = true;
  everEnabled_ = true;
  owed_ = 0;  // the time it was off is not played
  Join();
}

void Animator::OnDisable() { Leave(); }

// Leaving twice does no harm, so this also covers an animator that is still listed when destroyed;
// otherwise the list would keep a dangling pointer.
Animator::~Animator() { Leave(); }

}  // namespace engine
