/*
 * Maps layer numbers to names and back through one table shared by the whole process, and builds
 * bit masks from names.
 */
#include "engine/core/Layers.h"

#include <array>

namespace engine {
namespace {
std::array<std::string, Layers::kCount>& Names() {
  // Filled on first use, so callers need no set-up step.
  static std::array<std::string, Layers::kCount> names = [] {
    std::array<std::string, Layers::kCount> n;
    n[0] = "Default";
    n[1] = "TransparentFX";
    n[2] = "Ignore Raycast";
    n[4] = "Water";
    n[5] = "UI";
    return n;
  }();
  return names;
}
}  // namespace

const std::string& Layers::Name(int layer) {
  static const std::string none;
  return layer >= 0 && layer < kCount ? Names()[static_cast<size_t>(layer)] : none;
}

int Layers::FromName(std::string_view name) {
  // Without this test an empty name would match the first unnamed layer.
  if (name.empty()) return -1;
  for (int i = 0; i < kCount; ++i)
    if (Names()[static_cast<size_t>(i)] == name) return i;
  return -1;
}

void Layers::SetName(int layer, std::string name) {
  if (layer >= 0 && layer < kCount) Names()[static_cast<size_t>(layer)] = std::move(name);
}

unsigned Layers::Mask(std::initializer_list<std::string_view> names) {
  unsigned mask = 0;
  // Layer n sets bit n: with the names above, "Water" and "UI" give 16 + 32 = 48.
  for (auto n : names)
    if (int layer = FromName(n); layer >= 0) mask |= 1u << layer;
  return mask;
}

}  // namespace engine
