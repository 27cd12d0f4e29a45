#pragma once
// What the game asks of the device it runs on.
namespace engine {

class DeviceInfo {
 public:
  /// The device's system memory in megabytes (or the stand-in a test set).
  static int MemoryMb();
  /// Pretends to have this much memory; 0 goes back to the machine's own.
  static void SetMemoryMb(int mb);
};

}  // namespace engine
