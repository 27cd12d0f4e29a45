/*
 * Feeds lines to SplitCommandLine and checks the words it cuts them into, then how ArgumentValue
 * turns each word into a typed value. A split either succeeds and fills the tokens or returns
 * false with an error text.
 */
#include <gtest/gtest.h>

#include "engine/console/CommandLine.h"

namespace engine::test {
namespace {

std::vector<std::string> Texts(const std::vector<Token>& tokens) {
  std::vector<std::string> out;
  for (const auto& t : tokens) out.push_back(t.text);
  return out;
}

TEST(CommandLineTest, SplitsAtSpacesAndGroupsQuotedText) {
  struct Case {
    const char* line;
    std::vector<std::string> words;
  };
  // Quotes only group, so "a"b joins into one word, while a bare pair of quotes still makes an
  // empty word. A backslash escapes a quote inside quotes; in back\slash it stays as written.
  const Case cases[] = {
      {"get Time.time", {"get", "Time.time"}},
      {"  set\tA.b   3,0,4  ", {"set", "A.b", "3,0,4"}},
      {R"(set A.label "two words")", {"set", "A.label", "two words"}},
      {R"(echo "say \"hi\"" back\slash)", {"echo", R"(say "hi")", R"(back\slash)"}},
      {R"(echo "a"b "" c)", {"echo", "ab", "", "c"}},
      {"", {}},
  };
  for (const Case& c : cases) {
    std::vector<Token> tokens;
    std::string error;
    ASSERT_TRUE(SplitCommandLine(c.line, tokens, error)) << c.line;
    EXPECT_EQ(Texts(tokens), c.words) << c.line;
  }
}

TEST(CommandLineTest, AnOpenQuoteIsAnError) {
  std::vector<Token> tokens;
  std::string error;
  EXPECT_FALSE(SplitCommandLine(R"(echo "never closed)", tokens, error));
  EXPECT_NE(error.find("quote"), std::string::npos);
}

TEST(CommandLineTest, ArgumentsReadAsNumbersVectorsAndTextButQuotedWordsStayText) {
  std::vector<Token> tokens;
  std::string error;
  ASSERT_TRUE(SplitCommandLine(R"(5 -2.5 true 3,0,4 1,2 hello "5" 3,x,4)", tokens, error));
  // Fatal, because the lines below index up to token 7.
  ASSERT_EQ(tokens.size(), 8u);
  EXPECT_EQ(ArgumentValue(tokens[0]), Value(5));
  EXPECT_EQ(ArgumentValue(tokens[1]), Value(-2.5f));
  EXPECT_EQ(ArgumentValue(tokens[2]), Value(true));
  EXPECT_EQ(ArgumentValue(tokens[3]), Value(Vec3(3, 0, 4)));
  EXPECT_EQ(ArgumentValue(tokens[4]), Value(Vec2(1, 2)));
  EXPECT_EQ(ArgumentValue(tokens[5]), Value("hello"));
  // Tokens 0 and 6 both have the text 5, so the token itself must carry that it was quoted.
  EXPECT_EQ(ArgumentValue(tokens[6]), Value("5"));
  // One part that is no number turns the whole word into text, where 3,0,4 gives a Vec3 and 1,2 a
  // Vec2.
  EXPECT_EQ(ArgumentValue(tokens[7]), Value("3,x,4"));
}

}  // namespace
}  // namespace engine::test
