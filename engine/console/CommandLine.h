#pragma once
// Splitting a console line into words, and reading a word as a value.
#include <string>
#include <string_view>
#include <vector>

#include "engine/reflect/Value.h"

namespace engine {

/// One word of a command line; `quoted` when it was written in double quotes.
struct Token {
  std::string text;
  bool quoted = false;
};

/// Splits a line at spaces and tabs. Double quotes group words with spaces
/// (inside them \" is a quote and \\ a backslash). False, with a message, when
/// a quote is left open.
bool SplitCommandLine(std::string_view line, std::vector<Token>& out, std::string& error);

/// The value a word stands for: a number, true/false, a vector "3,0,4", else
/// text. Quoted words are always text.
Value ArgumentValue(const Token& token);

/// The words' texts joined by single spaces.
std::string JoinTokens(const std::vector<Token>& tokens, size_t first = 0);

}  // namespace engine
