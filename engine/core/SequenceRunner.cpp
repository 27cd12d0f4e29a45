/*
 * Owns the coroutines of started sequences and runs each one from one wait to the next. Resuming a
 * sequence runs it up to its next co_await, which calls back through ScheduleWait into Wait to
 * record what it waits for. ResumeDue and ResumeEndOfFrame then look for waits that are over. They
 * also set the frame number that new waits are stamped with.
 */
#include "engine/core/SequenceRunner.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

namespace detail {
void ScheduleWait(SequenceId id, SequenceWait wait) {
  World::Current().sequences().Wait(id, std::move(wait));
}
}  // namespace detail

SequenceRunner::~SequenceRunner() {
  for (auto& [id, r] : running_) r.handle.destroy();
}

SequenceId SequenceRunner::Start(Component& owner, Sequence sequence, int64_t frame, double now) {
  Sequence::Handle handle = sequence.Release();
  // An empty sequence yields id 0, which no running sequence has because ids begin at 1.
  if (!handle) return 0;
  SequenceId id = nextId_++;
  // The id must be in the promise before the first resume, because a co_await passes it to Wait
  // from there.
  handle.promise().id = id;
  running_.emplace(id, Running{handle, &owner, {}, 0, 0, false});
  order_.push_back(id);
  owner.sequences_.push_back(id);
  frame_ = frame;
  now_ = now;
  // The first stretch runs before Start returns, so a sequence without waits is already finished
  // when the caller gets its id.
  Resume(id);
  return id;
}

void SequenceRunner::Wait(SequenceId id, SequenceWait wait) {
  auto it = running_.find(id);
  if (it == running_.end()) return;
  Running& r = it->second;
  r.wait = std::move(wait);
  r.waitFrame = frame_;
  // A wait of 0.5 begun at time 10 is due at 10.5.
  r.due = now_ + r.wait.seconds;
  r.waiting = true;
}

void SequenceRunner::Stop(SequenceId id) {
  if (id == current_) {
    stopCurrent_ = true;  // destroyed once it suspends
    return;
  }
  Finish(id);
}

// Destroys the coroutine and removes its id from the owner; an unknown id is ignored. The entry in
// order_ stays until ResumeDue drops it.
void SequenceRunner::Finish(SequenceId id) {
  auto it = running_.find(id);
  if (it == running_.end()) return;
  Component* owner = it->second.owner;
  it->second.handle.destroy();
  running_.erase(it);
  auto& mine = owner->sequences_;
  mine.erase(std::remove(mine.begin(), mine.end(), id), mine.end());
}

void SequenceRunner::Resume(SequenceId id) {
  auto it = running_.find(id);
  if (it == running_.end()) return;
  it->second.waiting = false;
  // A running sequence can start another, which resumes inside this call, so the outer one's id
  // and stop flag are saved and put back.
  SequenceId outer = current_;
  bool outerStop = stopCurrent_;
  current_ = id;
  stopCurrent_ = false;
  // Copied out because sequences started during resume() can rehash running_ and invalidate the
  // iterator.
  Sequence::Handle handle = it->second.handle;
  handle.resume();
  bool finished = handle.done() || stopCurrent_;
  current_ = outer;
  stopCurrent_ = outerStop;
  if (finished) Finish(id);
}

bool SequenceRunner::WaitOver(const Running& r, SequenceWait::Kind kind, int64_t frame, double now) const {
  // A wait begun in this frame is never over in it, so even a wait of 0 seconds lasts until the
  // next frame.
  if (!r.waiting || r.wait.kind != kind || r.waitFrame >= frame) return false;
  switch (kind) {
    // The float 0.1f is about 0.1000000015 as a double, so without the margin a clock at 0.1 would
    // miss it by a frame.
    case SequenceWait::Kind::Seconds: return now + 1e-6 >= r.due;  // float delays
    case SequenceWait::Kind::Until: return !r.wait.condition || r.wait.condition();
    default: return true;
  }
}

void SequenceRunner::ResumeDue(int64_t frame, double now) {
  frame_ = frame;
  now_ = now;
  order_.erase(std::remove_if(order_.begin(), order_.end(), [&](SequenceId id) { return !running_.count(id); }),
               order_.end());
  // Resumed sequences may append to order_, so the loop walks a copy. Each id is looked up again
  // because an earlier sequence may have stopped it.
  std::vector<SequenceId> snapshot = order_;
  for (SequenceId id : snapshot) {
    auto it = running_.find(id);
    if (it == running_.end()) continue;
    const Running& r = it->second;
    if (WaitOver(r, SequenceWait::Kind::Frame, frame, now) ||
        WaitOver(r, SequenceWait::Kind::Seconds, frame, now) ||
        WaitOver(r, SequenceWait::Kind::Until, frame, now))
      Resume(id);
  }
}

void SequenceRunner::ResumeEndOfFrame(int64_t frame) {
  frame_ = frame;
  std::vector<SequenceId> snapshot = order_;
  for (SequenceId id : snapshot) {
    auto it = running_.find(id);
    if (it == running_.end()) continue;
    const Running& r = it->second;
    // A wait begun in this frame before its end counts: it ends now.
    if (r.waiting && r.wait.kind == SequenceWait::Kind::EndOfFrame && r.waitFrame <= frame) {
      Resume(id);
    }
  }
}

}  // namespace engine
