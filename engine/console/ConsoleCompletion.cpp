/*
 * Completes the last word of a console line. The word's position picks the pool of names: commands
 * for the first word, members of the resolved path after a dot, otherwise named targets and
 * registered classes. The pool is filtered by what is already typed, sorted and freed of
 * duplicates, and the line is then extended by the prefix the remaining candidates share.
 */
#include "engine/console/ConsoleCompletion.h"

#include <algorithm>

#include "engine/console/ConsoleCommands.h"
#include "engine/console/ConsoleTarget.h"
#include "engine/console/FieldPath.h"
#include "engine/console/ObjectFields.h"
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/TypeInfo.h"

namespace engine {
namespace {

bool StartsWith(std::string_view word, std::string_view prefix) { return word.substr(0, prefix.size()) == prefix; }

std::vector<std::string> CommandNames() {
  std::vector<std::string> names;
  for (const ConsoleCommands::Command* command : ConsoleCommands::All()) names.push_back(command->name);
  return names;
}

std::vector<std::string> TargetNames() {
  std::vector<std::string> names = ConsoleTarget::Names();
  for (const TypeInfo* type : TypeRegistry::Get().All()) names.push_back(type->Name());
  return names;
}

void AddMembersOf(const TypeInfo& type, std::vector<std::string>& names) {
  for (const FieldInfo* field : type.AllFields()) names.push_back(field->name);
  for (const MethodInfo* method : type.AllMethods()) names.push_back(method->name);
}

// What may follow "PATH.": the members of whatever the path names now.
std::vector<std::string> MemberNames(std::string_view path) {
  ConsoleNode node;
  std::string error;
  // A path that does not resolve yet is normal while typing, so its error text is dropped and
  // nothing is offered.
  if (!FieldPath::ResolveNode(path, node, error)) return {};
  std::vector<std::string> names;
  switch (node.kind) {
    case ConsoleNode::Kind::Target:
      for (const auto& field : node.target->Fields()) names.push_back(field.name);
      for (const auto& method : node.target->Methods()) names.push_back(method.name);
      break;
    case ConsoleNode::Kind::Component:
      AddMembersOf(node.component->Type(), names);
      // These steps come from the console's paths and are not among the type's own members, so
      // they are added by hand.
      names.insert(names.end(), {"object", "transform"});
      break;
    case ConsoleNode::Kind::Object:
      names = ObjectFieldNames();
      names.push_back("transform");
      for (const auto& component : node.object->components()) names.push_back(component->Type().Name());
      break;
    case ConsoleNode::Kind::Transform:
      names = TransformFieldNames();
      names.push_back("object");
      break;
  }
  return names;
}

std::string CommonPrefix(const std::vector<std::string>& words) {
  if (words.empty()) return {};
  std::string prefix = words.front();
  for (const std::string& word : words) {
    size_t n = 0;
    while (n < prefix.size() && n < word.size() && prefix[n] == word[n]) ++n;
    // The prefix can only shrink: "MyMoney" followed by "MyMap" leaves "MyM".
    prefix.resize(n);
  }
  return prefix;
}

}  // namespace

Completion CompleteLine(std::string_view line) {
  const size_t wordStart = line.find_last_of(" \t") == std::string_view::npos ? 0 : line.find_last_of(" \t") + 1;
  const std::string_view word = line.substr(wordStart);
  // True when nothing but blanks precede the word, so an indented line still completes a command
  // name.
  const bool firstWord = line.substr(0, wordStart).find_first_not_of(" \t") == std::string_view::npos;

  std::string head;  // what stays of the word before the part being completed
  std::vector<std::string> names;
  if (firstWord) {
    names = CommandNames();
  } else if (size_t dot = word.rfind('.'); dot != std::string_view::npos) {
    // Splits at the last dot, so the path before it may have several steps. For "get Bank.My" the
    // word starts at 4, head is "Bank." and the part left to match is "My".
    head = std::string(word.substr(0, dot + 1));
    names = MemberNames(word.substr(0, dot));
  } else {
    names = TargetNames();
  }
  const std::string_view part = word.substr(head.size());

  Completion result;
  for (const std::string& name : names)
    if (StartsWith(name, part)) result.candidates.push_back(head + name);
  std::sort(result.candidates.begin(), result.candidates.end());
  // unique drops only neighbouring repeats, so the sort has to come first. A name found twice
  // would otherwise count as two candidates and look ambiguous.
  result.candidates.erase(std::unique(result.candidates.begin(), result.candidates.end()), result.candidates.end());

  // With no candidates the word stays as typed.
  std::string completed = result.candidates.empty() ? std::string(word) : CommonPrefix(result.candidates);
  if (completed.size() < word.size()) completed = std::string(word);
  result.line = std::string(line.substr(0, wordStart)) + completed;
  // Only a finished command name gets the space; a target may still be followed by a dot.
  if (result.candidates.size() == 1 && firstWord) result.line += ' ';
  return result;
}

}  // namespace engine
