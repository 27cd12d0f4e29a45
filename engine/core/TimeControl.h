#pragma once
// The one writer of the clock's time scale and physics step. Screens and
// effects hold what they need (time stopped, or time slowed by a factor with
// the sound pitch and view turning that go with it) and let go of it again;
// the clock is worked out from everything held at the moment, so no order of
// taking and letting go can leave a state half on. A hold belongs to an
// object and ends with it, so a scene unloaded takes its holds along.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

struct Clock;

/// What one holder asks of time.
struct TimeHold {
  bool stop = false;   // time stands still while this is held
  float scale = 1;     // slows game time and the physics step by this factor
  float pitch = 1;     // the sound's pitch while this slows running time
  float viewRate = 1;  // the view turns at this part of its normal rate while slowed
};

class TimeControl {
 public:
  explicit TimeControl(Clock& clock) : clock_(clock) {}

  /// Takes or replaces `holder`'s hold named `what`.
  void Hold(const Object& holder, std::string what, TimeHold hold);
  void Release(const Object& holder, std::string_view what);
  /// Lets go of every hold and puts the base values back (a new game starting).
  void ReleaseAll();
  /// `holder`'s hold named `what`, or null.
  const TimeHold* Held(const Object& holder, std::string_view what) const;

  /// The time scale and physics step with nothing held (1 and 0.02 s unless
  /// the console or a test says otherwise).
  void SetBaseScale(float scale);
  void SetBaseStep(float seconds);
  float baseScale() const { return baseScale_; }
  float baseStep() const { return baseStep_; }

  /// Some hold stops time.
  bool stopped() const;
  /// The product of every slowing hold (1 when none).
  float slowFactor() const;
  /// Slowed, and time runs.
  bool slowed() const { return !stopped() && slowFactor() != 1; }
  /// The sound's pitch: the lowest pitch asked while slowed and running, else 1.
  float pitch() const;
  /// What the view's sensitivity is multiplied by: while slowed and running,
  /// the lowest turning rate asked over the slow factor (frame time shrinks
  /// with it), else 1.
  float viewFactor() const;

  /// Drops the holds of objects that are gone; the world calls it as each frame starts.
  void Refresh();
  /// Called whenever the time scale, the physics step, the pitch or the view factor changed.
  void SetOnChange(std::function<void()> onChange) { onChange_ = std::move(onChange); }
  size_t holdCount() const { return holds_.size(); }

 private:
  struct Entry {
    Ref<Object> holder;
    std::string what;
    TimeHold hold;
  };
  struct Derived {
    float scale, step, pitch, view;
    bool operator==(const Derived&) const = default;
  };
  Derived Derive() const;
  /// The lowest of that field among the slowing holds in force.
  float LowestWhileSlowed(float TimeHold::*field) const;
  void Apply();
  bool InForce(const Entry& e) const { return e.holder.Get() != nullptr; }

  Clock& clock_;
  std::vector<Entry> holds_;
  float baseScale_ = 1;
  float baseStep_ = 0.02f;
  Derived last_{1, 0.02f, 1, 1};
  std::function<void()> onChange_;
};

}  // namespace engine
