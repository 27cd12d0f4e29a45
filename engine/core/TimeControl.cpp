/*
 * Keeps a list of holds and derives the clock's scale and step from the whole list, never by
 * undoing an earlier change. Hold, Release, the base setters and Refresh edit the list or the base
 * values, then call Apply, which writes the clock and reports a change. Holds whose holder is gone
 * are skipped in the sums even before Refresh removes them.
 */
#include "engine/core/TimeControl.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

bool SameHolder(const Ref<Object>& ref, const Object& holder) { return ref.Get() == &holder; }

}  // namespace

void TimeControl::Hold(const Object& holder, std::string what, TimeHold hold) {
  // Written as negated comparisons so that NaN is refused too. Zero is refused because
  // viewFactor() divides by the slow factor; stopping time is what the stop flag is for.
  if (!(hold.scale > 0) || !std::isfinite(hold.scale) || !(hold.pitch > 0) || !(hold.viewRate > 0)) {
    Log::Error("time hold '", what, "' refused: its scale, pitch and view rate must be above 0 (scale ", hold.scale,
               ")");
    return;
  }
  auto it = std::find_if(holds_.begin(), holds_.end(),
                         [&](const Entry& e) { return SameHolder(e.holder, holder) && e.what == what; });
  // Holder and name together are the key, so holding again replaces the values instead of slowing
  // twice.
  if (it != holds_.end())
    it->hold = hold;
  else
    holds_.push_back({Ref<Object>(const_cast<Object*>(&holder)), std::move(what), hold});
  Apply();
}

void TimeControl::Release(const Object& holder, std::string_view what) {
  size_t before = holds_.size();
  std::erase_if(holds_, [&](const Entry& e) { return SameHolder(e.holder, holder) && e.what == what; });
  if (holds_.size() != before) Apply();
}

void TimeControl::ReleaseAll() {
  holds_.clear();
  baseScale_ = 1;
  baseStep_ = 0.02f;
  Apply();
}

const TimeHold* TimeControl::Held(const Object& holder, std::string_view what) const {
  for (const Entry& e : holds_)
    if (SameHolder(e.holder, holder) && e.what == what) return &e.hold;
  return nullptr;
}

void TimeControl::SetBaseScale(float scale) {
  // The negated test also catches NaN. Unlike a hold's scale, a base of 0 is accepted.
  if (!(scale >= 0) || scale > 100) {
    Log::Error("time scale ", scale, " is out of range 0..100");
    return;
  }
  baseScale_ = scale;
  Apply();
}

void TimeControl::SetBaseStep(float seconds) {
  if (!(seconds >= 0.0001f) || seconds > 1) {
    Log::Error("physics step length ", seconds, " is out of range 0.0001..1");
    return;
  }
  baseStep_ = seconds;
  Apply();
}

bool TimeControl::stopped() const {
  return std::any_of(holds_.begin(), holds_.end(), [this](const Entry& e) { return InForce(e) && e.hold.stop; });
}

float TimeControl::slowFactor() const {
  float f = 1;
  // Holds multiply: 0.5 and 0.5 give 0.25.
  for (const Entry& e : holds_)
    if (InForce(e)) f *= e.hold.scale;
  return f;
}

float TimeControl::LowestWhileSlowed(float TimeHold::*field) const {
  float lowest = 1;
  // A hold with scale 1, such as a plain stop, has no say here. Starting from 1 means a request
  // above 1 has no effect.
  for (const Entry& e : holds_)
    if (InForce(e) && e.hold.scale != 1) lowest = std::min(lowest, e.hold.*field);
  return lowest;
}

float TimeControl::pitch() const { return slowed() ? LowestWhileSlowed(&TimeHold::pitch) : 1; }

float TimeControl::viewFactor() const {
  // With one hold of scale 0.5 and view rate 0.8 this gives 1.6, which over halved frame time
  // turns the view at 0.8 of its normal rate.
  return slowed() ? LowestWhileSlowed(&TimeHold::viewRate) / slowFactor() : 1;
}

void TimeControl::Refresh() {
  size_t before = holds_.size();
  std::erase_if(holds_, [this](const Entry& e) { return !InForce(e); });
  if (holds_.size() != before) Apply();
}

TimeControl::Derived TimeControl::Derive() const {
  // With base values 1 and 0.02, a factor of 0.5 gives scale 0.5 and step 0.01, so physics steps
  // per real second stay the same.
  const float slow = slowFactor();
  // The step stays slowed while time stands, so it is right when time runs again.
  return {stopped() ? 0 : baseScale_ * slow, std::max(0.0001f, baseStep_ * slow), pitch(), viewFactor()};
}

void TimeControl::Apply() {
  Derived now = Derive();
  clock_.timeScale = now.scale;
  clock_.fixedDeltaTime = now.step;
  // The clock is written before this test, so a value changed elsewhere is put back even when
  // nothing derived has changed.
  if (now == last_) return;
  // Stored before the callback, so a nested Apply compares with the current values.
  last_ = now;
  if (onChange_) onChange_();
}

}  // namespace engine
