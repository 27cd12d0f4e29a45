#pragma once
// Figures about the running engine, kept where things are made and removed so
// that reading them costs nothing: the console's Stats target and the soak
// script read them while the town runs.
#include <array>
#include <cstddef>

namespace engine {

/// Live counts the modules above core keep as they add and remove things.
struct LiveCounts {
  static inline int bodies = 0;  // rigid bodies in a physics world
  static inline int agents = 0;  // agents on a navigation crowd
};

/// The times of the last 60 frames: the simulation (everything but the
/// rendering) and the rendering, in milliseconds.
class FrameTimes {
 public:
  static constexpr size_t kFrames = 60;
  void Add(double simulationMs, double renderMs);
  double MeanSimulationMs() const;
  double MeanRenderMs() const;

 private:
  std::array<double, kFrames> simulation_{};
  std::array<double, kFrames> render_{};
  size_t next_ = 0;
  size_t filled_ = 0;
};

/// The resident memory of this process in megabytes (0 where it cannot be read).
double ResidentMegabytes();

}  // namespace engine
