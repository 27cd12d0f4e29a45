#pragma once
// Timed sequences: C++20 coroutines owned by a component.
//
//   engine::Sequence Door::Swing() {
//     co_await engine::WaitSeconds(0.5f);   // game time
//     co_await engine::WaitFrame();         // the next frame
//     co_await engine::WaitEndOfFrame();    // after this frame's rendering
//     co_await engine::WaitUntil([&] { return load->isDone(); });
//   }
//
// Capture by reference, or make the lambda before the co_await: GCC 12 destroys a
// lambda that captures a shared_ptr by value twice when it is written inside the
// co_await expression. For scene loads use SceneManager::WaitFor(op).
//   StartSequence(Swing());
//
// A sequence ends when its component is destroyed or its object switched off.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

using SequenceId = uint64_t;

class Sequence {
 public:
  struct promise_type {
    SequenceId id = 0;
    Sequence get_return_object() { return Sequence(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Sequence(Sequence&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Sequence& operator=(Sequence&&) = delete;
  ~Sequence() {
    if (handle_) handle_.destroy();
  }

  /// Hands the coroutine over to the scheduler.
  Handle Release() { return std::exchange(handle_, {}); }

 private:
  explicit Sequence(Handle h) : handle_(h) {}
  Handle handle_;
};

/// Where a suspended sequence waits; the world's scheduler resumes it.
struct SequenceWait {
  enum class Kind { Seconds, Frame, EndOfFrame, Until };
  Kind kind = Kind::Frame;
  float seconds = 0;
  std::function<bool()> condition;
};

namespace detail {
void ScheduleWait(SequenceId id, SequenceWait wait);

struct WaitAwaiter {
  SequenceWait wait;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) { ScheduleWait(h.promise().id, std::move(wait)); }
  void await_resume() const noexcept {}
};
}  // namespace detail

/// Waits this many seconds of game time (a time scale of 0 holds it).
inline detail::WaitAwaiter WaitSeconds(float seconds) {
  return {SequenceWait{SequenceWait::Kind::Seconds, seconds, {}}};
}
/// Waits for the next frame.
inline detail::WaitAwaiter WaitFrame() { return {SequenceWait{SequenceWait::Kind::Frame, 0, {}}}; }
/// Waits until this frame has been rendered.
inline detail::WaitAwaiter WaitEndOfFrame() {
  return {SequenceWait{SequenceWait::Kind::EndOfFrame, 0, {}}};
}
/// Waits until the condition holds, checked once a frame (a scene load, say).
inline detail::WaitAwaiter WaitUntil(std::function<bool()> condition) {
  return {SequenceWait{SequenceWait::Kind::Until, 0, std::move(condition)}};
}

}  // namespace engine
