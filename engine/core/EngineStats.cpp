/*
 * Keeps recent frame times in two ring buffers that share one write position, and asks the kernel
 * for the process's memory.
 */
#include "engine/core/EngineStats.h"

#include <unistd.h>

#include <cstdio>
#include <numeric>

namespace engine {

void FrameTimes::Add(double simulationMs, double renderMs) {
  simulation_[next_] = simulationMs;
  render_[next_] = renderMs;
  next_ = (next_ + 1) % kFrames;
  if (filled_ < kFrames) ++filled_;
}

double FrameTimes::MeanSimulationMs() const {
  // Slots not yet written hold 0, so summing the whole array is right before the ring fills: three
  // frames of 4 ms give 12 / 3 = 4.
  return filled_ ? std::accumulate(simulation_.begin(), simulation_.end(), 0.0) / static_cast<double>(filled_) : 0;
}

double FrameTimes::MeanRenderMs() const {
  return filled_ ? std::accumulate(render_.begin(), render_.end(), 0.0) / static_cast<double>(filled_) : 0;
}

// The second figure of /proc/self/statm is the resident size in pages.
double ResidentMegabytes() {
  std::FILE* f = std::fopen("/proc/self/statm", "r");
  if (!f) return 0;
  long total = 0, resident = 0;
  int read = std::fscanf(f, "%ld %ld", &total, &resident);
  std::fclose(f);
  if (read != 2) return 0;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

}  // namespace engine
