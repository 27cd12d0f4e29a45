#include "engine/platform/DeviceInfo.h"

#include <unistd.h>

#include <atomic>

namespace engine {
namespace {

std::atomic<int> standIn{0};

}  // namespace

int DeviceInfo::MemoryMb() {
  if (int mb = standIn.load(); mb > 0) return mb;
  long pages = sysconf(_SC_PHYS_PAGES), pageSize = sysconf(_SC_PAGESIZE);
  if (pages <= 0 || pageSize <= 0) return 0;
  // Widened before multiplying, so a 32-bit long cannot overflow.
  return static_cast<int>(static_cast<long long>(pages) * pageSize / (1024 * 1024));
}

void DeviceInfo::SetMemoryMb(int mb) { standIn = mb; }

}  // namespace engine
