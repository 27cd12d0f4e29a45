#pragma once
// The templates loaded so far, one hidden original per file and world, and the
// guard against templates that (through others) use themselves.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/Template.h"

namespace engine {

class ContentErrors;
class World;

class TemplateLibrary {
 public:
  static TemplateLibrary& Get();

  /// A template to copy objects from into a file being built. Null with `error`
  /// set when it cannot be loaded (its own file's errors go to `errors`) or when
  /// it is still being built, which means it uses itself.
  TemplateRef ForUse(World& world, std::string_view path, ContentErrors& errors, std::string& error);
  /// A template for a field: one still being built is fine (a template may name
  /// itself, to spawn more of its kind).
  TemplateRef ForField(World& world, std::string_view path, ContentErrors& errors, std::string& error);

 private:
  TemplateRef Find(World& world, std::string_view path, bool use, ContentErrors& errors, std::string& error);
  TemplateRef Build(World& world, std::string_view path, const std::string& file, ContentErrors& errors,
                    std::string& error);
  std::string Chain(std::string_view last) const;

  struct Entry {
    TemplateRef ref;
    World* world = nullptr;
    int generation = 0;
    bool building = false;
  };
  std::map<std::string, Entry> entries_;  // by full file path
  std::vector<std::string> building_;     // content paths being built, outermost first
};

}  // namespace engine
