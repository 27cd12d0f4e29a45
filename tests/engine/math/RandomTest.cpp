/*
 * Checks the engine's random source by statistics and bounds instead of fixed expected values. The
 * tests seed the shared generator, draw many values, and look at their limits or at counts per
 * bucket, which ChiSquare condenses into one number to hold against a critical value. The
 * generator's state lives outside the tests, so Seed has to come before the draws it governs. With
 * fixed seeds a failing run can be repeated exactly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <map>
#include <string>

#include "engine/core/Random.h"

namespace engine::test {
namespace {

// Pearson's statistic of observed counts against an even spread.
double ChiSquare(const std::map<int, int>& counts, int buckets, int draws) {
  double expected = static_cast<double>(draws) / buckets, sum = 0;
  // Only buckets that were hit have an entry, so an empty one adds nothing to the sum; callers
  // check counts.size() as well. With 60000 draws in 6 buckets 10000 are expected, and a count of
  // 10100 adds 100 * 100 / 10000 = 1.
  for (auto [value, n] : counts) sum += (n - expected) * (n - expected) / expected;
  return sum;
}

// Critical values far in the tail (p < 1e-6): a fair source never gets there,
// a biased one (an end left out, one value doubled) always does.
constexpr double kChi5 = 40, kChi9 = 50;

TEST(RandomTest, IntIncludesBothEndsAndIsUniform) {
  struct Case {
    // The ranges all hold six values, which the fixed 6 below relies on. {6, 1} has its ends
    // swapped and must behave like {1, 6}.
    int a, b;
  } cases[] = {{1, 6}, {-3, 2}, {6, 1}, {0, 5}};
  for (uint64_t seed : {1u, 7u, 12345u}) {
    for (const Case& c : cases) {
      Random::Seed(seed);
      constexpr int kDraws = 60000;
      std::map<int, int> counts;
      for (int i = 0; i < kDraws; ++i) counts[Random::Int(c.a, c.b)]++;
      int lo = std::min(c.a, c.b), hi = std::max(c.a, c.b);
      ASSERT_EQ(counts.size(), 6u) << c.a << ".." << c.b;
      EXPECT_EQ(counts.begin()->first, lo);
      EXPECT_EQ(counts.rbegin()->first, hi);
      EXPECT_LT(ChiSquare(counts, 6, kDraws), kChi5) << c.a << ".." << c.b << " seed " << seed;
    }
  }
}

TEST(RandomTest, IntAtTheEdgesOfTheRange) {
  Random::Seed(3);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(Random::Int(5, 5), 5);
  bool sawMin = false, sawMax = false;
  for (int i = 0; i < 200; ++i) {
    // Computing the upper end plus one would overflow here, and INT_MIN below tests the opposite
    // end.
    int v = Random::Int(INT_MAX - 1, INT_MAX);
    EXPECT_GE(v, INT_MAX - 1);
    sawMax |= v == INT_MAX;
    int w = Random::Int(INT_MIN, INT_MIN + 1);
    EXPECT_LE(w, INT_MIN + 1);
    sawMin |= w == INT_MIN;
  }
  EXPECT_TRUE(sawMin && sawMax);
  int64_t negatives = 0;
  // The full range has 2^32 values, too many for a 32-bit width. Half are negative, so about 500
  // are expected with a deviation near 16.
  for (int i = 0; i < 1000; ++i) negatives += Random::Int(INT_MIN, INT_MAX) < 0;
  EXPECT_GT(negatives, 400);
  EXPECT_LT(negatives, 600);
}

TEST(RandomTest, FloatStaysWithinItsBoundsAndSpreadsEvenly) {
  struct Case {
    float a, b;
  } cases[] = {{0, 1}, {-5, 5}, {2, 3}, {10, -10}};
  for (const Case& c : cases) {
    Random::Seed(11);
    constexpr int kDraws = 50000;
    float lo = std::min(c.a, c.b), hi = std::max(c.a, c.b);
    std::map<int, int> counts;
    for (int i = 0; i < kDraws; ++i) {
      float f = Random::Float(c.a, c.b);
      ASSERT_GE(f, lo);
      ASSERT_LE(f, hi);
      // A draw equal to hi would give bucket 10, so it is counted in bucket 9. For -5..5 a draw of
      // 0 lands in bucket 5.
      counts[std::min(9, static_cast<int>((f - lo) / (hi - lo) * 10))]++;
    }
    EXPECT_EQ(counts.size(), 10u);
    EXPECT_LT(ChiSquare(counts, 10, kDraws), kChi9) << c.a << ".." << c.b;
  }
  // Equal bounds stay out of the cases above, where hi - lo would divide by zero.
  EXPECT_EQ(Random::Float(4, 4), 4);
  for (int i = 0; i < 1000; ++i) {
    float v = Random::Value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
  }
}

TEST(RandomTest, ElementCoversEveryEntryEvenly) {
  const std::vector<std::string> items = {"a", "b", "c", "d", "e", "f"};
  Random::Seed(5);
  constexpr int kDraws = 30000;
  std::map<int, int> counts;
  for (int i = 0; i < kDraws; ++i) {
    const std::string& pick = Random::Element(items);
    counts[static_cast<int>(std::find(items.begin(), items.end(), pick) - items.begin())]++;
  }
  EXPECT_EQ(counts.size(), items.size());
  EXPECT_LT(ChiSquare(counts, 6, kDraws), kChi5);
  EXPECT_EQ(Random::Element(std::vector<int>{42}), 42);
  // A count of zero or less yields 0, so the result alone doesn't show that an element exists.
  EXPECT_EQ(Random::Index(0), 0);
  EXPECT_EQ(Random::Index(-3), 0);
  EXPECT_EQ(Random::Index(1), 0);
}

TEST(RandomTest, TheSameSeedGivesTheSameSequence) {
  // Mixes three kinds of draw, so state that Seed doesn't reset in any of them would break the
  // exact comparison.
  auto draw = [] {
    std::vector<float> out;
    for (int i = 0; i < 50; ++i) {
      out.push_back(static_cast<float>(Random::Int(0, 1000)));
      out.push_back(Random::Float(-1, 1));
      out.push_back(Random::InsideUnitSphere().x);
    }
    return out;
  };
  Random::Seed(2024);
  auto first = draw();
  Random::Seed(2024);
  EXPECT_EQ(draw(), first);
  Random::Seed(2025);
  EXPECT_NE(draw(), first);
}

TEST(RandomTest, PointsLieInsideOrOnTheirShapes) {
  Random::Seed(9);
  for (int i = 0; i < 1000; ++i) {
    EXPECT_LE(glm::length(Random::InsideUnitSphere()), 1.0f + 1e-6f);
    EXPECT_NEAR(glm::length(Random::OnUnitSphere()), 1.0f, 1e-5f);
    EXPECT_LE(glm::length(Random::InsideUnitCircle()), 1.0f + 1e-6f);
  }
}

}  // namespace
}  // namespace engine::test
