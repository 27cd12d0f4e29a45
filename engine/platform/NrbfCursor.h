#pragma once
// Reading the stream's basic values with every length checked against the
// bytes left; a fault ends the read (the reader catches it at its entry).
#include <cstdint>
#include <string>
#include <string_view>

namespace engine::nrbf {

struct Fault {
  std::string message;
};

class Cursor {
 public:
  explicit Cursor(std::string_view bytes) : bytes_(bytes) {}

  size_t Offset() const { return pos_; }
  size_t Left() const { return bytes_.size() - pos_; }

  [[noreturn]] void Fail(const std::string& what) const {
    throw Fault{"at byte " + std::to_string(pos_) + ": " + what};
  }
  void Need(size_t count, const char* what) const {
    if (count > Left())
      Fail(std::string(what) + " needs " + std::to_string(count) + " bytes, " + std::to_string(Left()) + " left");
  }
  std::string_view Take(size_t count, const char* what) {
    Need(count, what);
    std::string_view view = bytes_.substr(pos_, count);
    pos_ += count;
    return view;
  }
  std::uint8_t Byte(const char* what) { return static_cast<std::uint8_t>(Take(1, what)[0]); }
  std::int32_t Int32(const char* what) {
    std::string_view raw = Take(4, what);
    std::uint32_t u = 0;
    for (int i = 3; i >= 0; --i) u = (u << 8) | static_cast<std::uint8_t>(raw[static_cast<size_t>(i)]);
    return static_cast<std::int32_t>(u);
  }
  // A count or length: never negative, and never more items than bytes left
  // when every item takes at least `minItemBytes`.
  std::int32_t Count(const char* what, size_t minItemBytes) {
    std::int32_t n = Int32(what);
    if (n < 0) Fail(std::string(what) + " is negative (" + std::to_string(n) + ")");
    if (minItemBytes > 0 && static_cast<size_t>(n) > Left() / minItemBytes)
      Fail(std::string(what) + " " + std::to_string(n) + " is more than the " + std::to_string(Left()) +
           " bytes left can hold");
    return n;
  }
  // A length-prefixed string: its byte count in 7-bit groups, at most five.
  std::string_view String(const char* what) {
    std::uint32_t length = 0;
    for (int group = 0;; ++group) {
      std::uint8_t b = Byte(what);
      if (group == 4 && b > 0x07) Fail(std::string(what) + " has a length beyond 31 bits");
      length |= static_cast<std::uint32_t>(b & 0x7F) << (7 * group);
      if (!(b & 0x80)) break;
    }
    return Take(length, what);
  }

 private:
  std::string_view bytes_;
  size_t pos_ = 0;
};

}  // namespace engine::nrbf
