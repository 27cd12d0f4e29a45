#pragma once
// Runs the timed sequences of every component and resumes them when their wait is over.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Sequence.h"

namespace engine {

class Component;
struct LifeToken;

class SequenceRunner {
 public:
  SequenceRunner() = default;
  SequenceRunner(const SequenceRunner&) = delete;
  SequenceRunner& operator=(const SequenceRunner&) = delete;
  ~SequenceRunner();

  SequenceId Start(Component& owner, Sequence sequence, int64_t frame, double now);
  void Stop(SequenceId id);
  void Wait(SequenceId id, SequenceWait wait);
  /// Resumes the sequences whose wait ended (phase 4 of the frame).
  void ResumeDue(int64_t frame, double now);
  /// Resumes the sequences waiting for the end of the frame (phase 8).
  void ResumeEndOfFrame(int64_t frame);
  size_t Count() const { return running_.size(); }
  bool IsRunning(SequenceId id) const { return running_.count(id) > 0; }

 private:
  struct Running {
    Sequence::Handle handle;
    Component* owner;
    SequenceWait wait;
    int64_t waitFrame = 0;   // frame in which the wait began
    double due = 0;
    bool waiting = false;
  };
  void Resume(SequenceId id);
  void Finish(SequenceId id);
  bool WaitOver(const Running& r, SequenceWait::Kind kind, int64_t frame, double now) const;

  std::unordered_map<SequenceId, Running> running_;
  std::vector<SequenceId> order_;  // start order, so resumption is deterministic
  SequenceId nextId_ = 1;
  SequenceId current_ = 0;
  bool stopCurrent_ = false;
  int64_t frame_ = 0;
  double now_ = 0;
};

}  // namespace engine
