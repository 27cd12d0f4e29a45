/*
 * Turns a console line into words and words into values. SplitCommandLine drops the quote marks
 * but records in the token that they were there. ArgumentValue relies on that flag to keep quoted
 * words as text, and JoinTokens rebuilds a line from the bare texts.
 */
#include "engine/console/CommandLine.h"

namespace engine {
namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

bool SplitCommandLine(std::string_view line, std::vector<Token>& out, std::string& error) {
  out.clear();
  size_t i = 0;
  while (i < line.size()) {
    if (IsSpace(line[i])) {
      ++i;
      continue;
    }
    Token token;
    // A word runs to the next space outside quotes; "a"b is one word, like a shell's.
    while (i < line.size() && !IsSpace(line[i])) {
      if (line[i] != '"') {
        token.text += line[i++];
        continue;
      }
      // One quoted part marks the whole word, so "1"2 is the text 12, and "" still yields an empty
      // word.
      token.quoted = true;
      ++i;
      bool closed = false;
      while (i < line.size()) {
        char c = line[i++];
        if (c == '"') {
          closed = true;
          break;
        }
        // Other backslashes stay as written, so "a\b" keeps its backslash.
        if (c == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) c = line[i++];
        token.text += c;
      }
      if (!closed) {
        error = "a double quote is not closed";
        return false;
      }
    }
    out.push_back(std::move(token));
  }
  return true;
}

Value ArgumentValue(const Token& token) {
  if (token.quoted) return Value(token.text);
  return ParseValue(token.text);
}

std::string JoinTokens(const std::vector<Token>& tokens, size_t first) {
  std::string out;
  for (size_t i = first; i < tokens.size(); ++i) {
    if (i > first) out += ' ';
    out += tokens[i].text;
  }
  return out;
}

}  // namespace engine
