/*
 * Checks how Expectation parses an operator and compares two values with it. Compare gives two
 * answers: its return value says whether the comparison makes sense at all, and holds says how it
 * came out. The first test covers pairs that can be compared, the second those that must be
 * refused with an error.
 */
#include <gtest/gtest.h>

#include "engine/console/Expectation.h"

namespace engine::test {
namespace {

TEST(ExpectationTest, ComparesNumbersWithinToleranceVectorsByComponentAndTextExactly) {
  struct Case {
    Value actual;
    const char* op;
    Value expected;
    bool holds;
  };
  // The tolerance also widens <= and >=: 1.99995 >= 2 holds because the gap of 0.00005 is below
  // 1e-4, while 1.9 is too far off. Values of different kinds may simply be unequal, as false and
  // 1 are.
  const Case cases[] = {
      {Value(50), "==", Value(50), true},
      {Value(50), "==", Value(99), false},
      {Value(1.00005f), "==", Value(1), true},  // within 1e-4
      {Value(1.0002f), "==", Value(1), false},
      {Value(1.0002f), "!=", Value(1), true},
      {Value(1.00005f), "<", Value(1), false},   // equal within tolerance is not less
      {Value(1.00005f), "<=", Value(1), true},
      {Value(0.5f), "<", Value(1), true},
      {Value(2), ">", Value(1.5f), true},
      {Value(1.99995f), ">=", Value(2), true},
      {Value(1.9f), ">=", Value(2), false},
      {Value(true), "==", Value(true), true},
      {Value(false), "==", Value(1), false},
      {Value(Vec3(3, 0, 4)), "==", Value(Vec3(3, 0.00005f, 4)), true},
      {Value(Vec3(3, 0, 4)), "==", Value(Vec3(3, 0, 5)), false},
      {Value(Vec3(3, 0, 4)), "!=", Value(Vec3(3, 0, 5)), true},
      {Value("Town"), "==", Value("Town"), true},
      {Value("Town"), "==", Value("town"), false},
      {Value("Town"), "!=", Value("Menu"), true},
      {Value("12"), "==", Value(12), true},  // a text field holding digits
  };
  for (const Case& c : cases) {
    CompareOp op;
    ASSERT_TRUE(Expectation::ParseOp(c.op, op)) << c.op;
    // Starts as the wrong answer, so a Compare that never sets it fails the check.
    bool holds = !c.holds;
    std::string error;
    ASSERT_TRUE(Expectation::Compare(c.actual, op, c.expected, holds, error))
        << c.actual.ToString() << " " << c.op << " " << c.expected.ToString() << ": " << error;
    EXPECT_EQ(holds, c.holds) << c.actual.ToString() << " " << c.op << " " << c.expected.ToString();
  }
}

TEST(ExpectationTest, RefusesComparisonsThatMeanNothing) {
  struct Case {
    Value actual;
    const char* op;
    Value expected;
  };
  // Vectors and texts have no order here, and a vector equals neither a number nor a vector of
  // another size. These are errors, not comparisons that come out false.
  const Case cases[] = {
      {Value(Vec3(1, 2, 3)), "<", Value(Vec3(2, 3, 4))},
      {Value(Vec3(1, 2, 3)), "==", Value(1)},
      {Value(Vec3(1, 2, 3)), "==", Value(Vec2(1, 2))},
      {Value("b"), ">", Value("a")},
  };
  for (const Case& c : cases) {
    CompareOp op;
    ASSERT_TRUE(Expectation::ParseOp(c.op, op));
    bool holds = false;
    std::string error;
    EXPECT_FALSE(Expectation::Compare(c.actual, op, c.expected, holds, error)) << c.actual.ToString();
    EXPECT_FALSE(error.empty());
  }
  CompareOp op;
  // Near misses of == and <= must not be taken for them.
  EXPECT_FALSE(Expectation::ParseOp("=", op));
  EXPECT_FALSE(Expectation::ParseOp("=<", op));
}

}  // namespace
}  // namespace engine::test
