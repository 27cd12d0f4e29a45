/*
 * Forwards a component's delayed calls, sequences and enable changes to the services of the World
 * it reaches through object_. Delayed calls are stamped with game time and queued in the world's
 * invoker, while sequences are started and stopped by id. world() does not test object_, so
 * whatever goes through it needs a component that is already attached.
 */
#include "engine/core/Component.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

ENGINE_REGISTER(Component) {}

// Registers the setter, not the raw field, so a write by reflection also tells the world.
ENGINE_REGISTER(Behaviour) { type.Property("enabled", &Behaviour::enabled, &Behaviour::SetEnabled); }

Component::~Component() = default;

World& Component::world() const { return object_->world(); }
const std::string& Component::name() const { return object_->name; }
bool Component::CompareTag(std::string_view tag) const { return object_->tag == tag; }

std::string Component::DebugName() const {
  return Type().Name() + "@" + (object_ ? object_->Path() : std::string("?"));
}

bool Component::isActiveAndEnabled() const {
  return stage_ == Stage::Created && enabled() && object_->activeInHierarchy();
}

void Component::Invoke(std::string_view method, float delay) {
  World& w = world();
  // A negative delay counts as 0: at time 12, a delay of -1 is due at 12 and a delay of 2 at 14.
  w.invoker().Schedule(*this, method, w.clock().time + std::max(0.0f, delay), 0);
}

void Component::InvokeRepeating(std::string_view method, float delay, float period) {
  World& w = world();
  // Only logs and carries on: Invoker::RunDue requeues just periods above 0, so the method still
  // runs once.
  if (period <= 0) {
    Log::Error("InvokeRepeating of ", Type().Name(), ".", method, " needs a period above 0; invoking once");
  }
  w.invoker().Schedule(*this, method, w.clock().time + std::max(0.0f, delay), period);
}

void Component::CancelInvoke() { world().invoker().CancelAll(*this); }
void Component::CancelInvoke(std::string_view method) { world().invoker().Cancel(*this, method); }
bool Component::IsInvoking() const { return world().invoker().IsInvoking(*this); }
bool Component::IsInvoking(std::string_view method) const {
  return world().invoker().IsInvoking(*this, method);
}

SequenceId Component::StartSequence(Sequence sequence) {
  // Tests the object and the stage but not enabled(), so a switched-off behaviour can still start
  // one.
  if (!object_->activeInHierarchy() || stage_ == Stage::Destroyed) {
    Log::Error("cannot start a sequence on ", DebugName(), ": its object is inactive");
    return 0;
  }
  World& w = world();
  return w.sequences().Start(*this, std::move(sequence), w.clock().frameCount, w.clock().time);
}

void Component::StopSequence(SequenceId id) {
  if (std::find(sequences_.begin(), sequences_.end(), id) != sequences_.end()) world().sequences().Stop(id);
}

void Component::StopAllSequences() {
  // Walks a copy, so the loop stays valid if stopping a sequence changes sequences_.
  std::vector<SequenceId> ids = sequences_;
  for (SequenceId id : ids) world().sequences().Stop(id);
}

void Behaviour::SetEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  if (object_) world().BehaviourEnabledChanged(*this);
}

}  // namespace engine
