#pragma once
// The comparisons of the console's `expect`: numbers within a tolerance of
// 1e-4, vectors component by component (== and != only), text exactly.
#include <string>
#include <string_view>

#include "engine/reflect/Value.h"

namespace engine {

enum class CompareOp { Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual };

class Expectation {
 public:
  static constexpr float kTolerance = 1e-4f;

  /// "==", "!=", "<", "<=", ">", ">="; false for anything else.
  static bool ParseOp(std::string_view text, CompareOp& op);
  /// Whether `actual OP expected` holds. False, with a message, when the
  /// values cannot be compared that way (a vector with <, a vector with a number).
  static bool Compare(const Value& actual, CompareOp op, const Value& expected, bool& holds,
                      std::string& error);
};

}  // namespace engine
