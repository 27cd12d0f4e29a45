/*
 * Checks how values cross between text and typed form: parsing console arguments, printing values
 * back, and converting between whole numbers, floats and booleans. The first two tests are tables
 * with one conversion per row.
 */
#include <gtest/gtest.h>

#include "ReflectFixture.h"

namespace engine::test {
namespace {

TEST(ValueTest, ParseValueReadsConsoleArguments) {
  struct Case {
    const char* text;
    Value expected;
  } cases[] = {
      {"12", 12},
      {"-3", -3},
      {"0", 0},
      {"1.5", 1.5f},
      {"-0.25", -0.25f},
      {".5", 0.5f},
      {"1e3", 1000.0f},
      {"99999999999", 99999999999.0f},  // too big for a whole number
      {"true", true},
      {"false", false},
      {"3,0,4", Vec3(3, 0, 4)},
      {"1.5,-2", Vec2(1.5f, -2)},
      {"1,2,3,0.5", Vec4(1, 2, 3, 0.5f)},
      // Everything else is text.
      {"True", "True"},
      {"hello", "hello"},
      {"", ""},
      {"1,2,", "1,2,"},
      {",1,2", ",1,2"},
      {"1,,2", "1,,2"},
      {"1,2,3,4,5", "1,2,3,4,5"},
      {"1,a,2", "1,a,2"},
      {"3, 0, 4", "3, 0, 4"},
      {"nan", "nan"},
      {"inf", "inf"},
      {"-inf", "-inf"},
      {"nan,0,0", "nan,0,0"},
      {"0x10", "0x10"},
      {"1.5.2", "1.5.2"},
      {"5 ", "5 "},
      {" 5", " 5"},
      {"1e39", "1e39"},  // beyond any float
  };
  // Parsing is all or nothing: one bad part, a stray space or a fifth number leaves the entire
  // text as it was. 99999999999 is past the int limit of 2147483647 and becomes a float, while
  // 1e39 is past the float limit of about 3.4e38 and stays text.
  for (const Case& c : cases) {
    Value v = ParseValue(c.text);
    EXPECT_EQ(v, c.expected) << "'" << c.text << "' gave " << v.KindName() << " " << v.ToString();
  }
}

TEST(ValueTest, ToStringPrintsAsTheConsoleShowsIt) {
  Log::SetStderr(false);
  World world;
  Object* box = world.CreateObject("box");
  struct Case {
    Value value;
    const char* expected;
  } cases[] = {
      {Value(), "null"},
      {true, "true"},
      {12, "12"},
      {-7, "-7"},
      {1.5f, "1.5"},
      {2.0f, "2"},
      {-0.0f, "0"},
      {0.1f, "0.1"},
      {1.0f / 3, "0.3333333"},
      {Vec2(1.5f, -2), "1.5 -2"},
      {Vec3(3, 0, 4), "3 0 4"},
      {Vec4(1, 2, 3, 0.25f), "1 2 3 0.25"},
      {Color{1, 0, 0.5f, 1}, "1 0 0.5 1"},
      {"some text", "some text"},
      {ValueList{1, "a", Vec2(0, 1)}, "[1, a, 0 1]"},
      {box, "/box"},
      {static_cast<Object*>(nullptr), "null"},
  };
  // Floats print without needless digits, so 2.0 reads "2" and negative zero reads "0". Objects
  // print their path, and a null object prints the same as no value.
  for (const Case& c : cases) EXPECT_EQ(c.value.ToString(), c.expected) << c.value.KindName();
}

TEST(ValueTest, NumbersConvertBetweenWholeAndFloat) {
  int i = 0;
  float f = 0;
  EXPECT_TRUE(Value(3.0f).ToInt(i));
  EXPECT_EQ(i, 3);
  EXPECT_FALSE(Value(3.5f).ToInt(i));
  // 3e9 is whole but larger than an int can hold.
  EXPECT_FALSE(Value(3e9f).ToInt(i));
  EXPECT_FALSE(Value(true).ToInt(i));
  EXPECT_FALSE(Value("3").ToInt(i));
  EXPECT_TRUE(Value(4).ToFloat(f));
  EXPECT_EQ(f, 4.0f);
  // Booleans convert one way only: true becomes 1.0 as a float, yet ToInt refuses it above.
  EXPECT_TRUE(Value(true).ToFloat(f));
  EXPECT_EQ(f, 1.0f);
  EXPECT_FALSE(Value(Vec3(1)).ToFloat(f));
}

}  // namespace
}  // namespace engine::test
