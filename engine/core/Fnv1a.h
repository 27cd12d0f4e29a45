#pragma once
// A 64-bit FNV-1a hash over raw bytes, the same on every run and machine:
// names the navigation's cached tiles after what they were baked from, and
// digests a recorded game's state and content.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>
#include <type_traits>

namespace engine {

class Fnv1a {
 public:
  void Bytes(const void* data, size_t size) {
    auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) value_ = (value_ ^ p[i]) * 0x100000001b3ull;
  }
  template <class T>
    requires std::is_trivially_copyable_v<T>
  void Add(const T& v) { Bytes(&v, sizeof v); }
  /// The elements of a contiguous container of plain values.
  template <class Container>
  void AddAll(const Container& items) { Bytes(std::data(items), std::size(items) * sizeof(*std::data(items))); }
  void AddText(std::string_view text) { Bytes(text.data(), text.size()); }

  uint64_t value() const { return value_; }

 private:
  uint64_t value_ = 0xcbf29ce484222325ull;
};

}  // namespace engine
