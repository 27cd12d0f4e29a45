/*
 * Keeps one template per resolved file and builds missing ones on demand. ForUse and ForField both
 * go through Find, which returns a valid entry or calls Build; loading the file's content may lead
 * back into Find for the templates it names. The building flag and the building_ stack span these
 * nested calls, so an unfinished template can be put in a field but not copied from.
 */
#include "engine/content/TemplateLibrary.h"

#include "engine/content/ContentErrors.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/ContentRoot.h"
#include "engine/core/World.h"

namespace engine {

TemplateLibrary& TemplateLibrary::Get() {
  static TemplateLibrary library;
  return library;
}

TemplateRef TemplateLibrary::ForUse(World& world, std::string_view path, ContentErrors& errors, std::string& error) {
  return Find(world, path, true, errors, error);
}

TemplateRef TemplateLibrary::ForField(World& world, std::string_view path, ContentErrors& errors,
                                      std::string& error) {
  return Find(world, path, false, errors, error);
}

TemplateRef TemplateLibrary::Find(World& world, std::string_view path, bool use, ContentErrors& errors,
                                  std::string& error) {
  auto file = ContentRoot::Resolve(path, error);
  if (!file) return nullptr;
  auto it = entries_.find(*file);
  if (it != entries_.end()) {
    Entry& e = it->second;
    if (e.building && use) {
      error = "the template uses itself (" + Chain(path) + ")";
      return nullptr;
    }
    // A cached original counts only in its own world and content folder.
    bool current = e.world == &world && e.generation == ContentRoot::Generation();
    // A template still being built is returned without its original. An entry from another world
    // or content generation, or one whose original is gone, is erased and built afresh.
    if (e.building || (current && e.ref->prototype())) return e.ref;
    entries_.erase(it);
  }
  return Build(world, path, *file, errors, error);
}

TemplateRef TemplateLibrary::Build(World& world, std::string_view path, const std::string& file,
                                   ContentErrors& errors, std::string& error) {
  // A broken file is reported once per ContentErrors, however many objects use it. With a new
  // ContentErrors it is tried again, because failed entries are not kept.
  if (errors.Reported(file)) {
    error = "the template has errors (listed above)";
    return nullptr;
  }
  auto ref = std::make_shared<Template>(std::string(path));
  // The entry must exist before the content is built: a nested lookup of the same file then finds
  // it marked as building instead of starting another build without end.
  entries_[file] = Entry{ref, &world, ContentRoot::Generation(), true};
  building_.emplace_back(path);
  SceneObject* original = ContentLoader::BuildTemplate(world, path, errors);
  building_.pop_back();
  if (!original) {
    entries_.erase(file);
    errors.MarkReported(file);
    error = "the template has errors (listed above)";
    return nullptr;
  }
  // Fields that received this template while it was being built share the same object, so they
  // gain the original here too.
  ref->prototype_ = original;
  entries_[file].building = false;
  return ref;
}

std::string TemplateLibrary::Chain(std::string_view last) const {
  // Start the chain where the loop starts: "a.json -> b.json -> a.json".
  size_t from = 0;
  // With x.json, a.json and b.json being built and a.json asked for again, from becomes 1 and the
  // result is "a.json -> b.json -> a.json", without x.json. If no path matches, the chain starts
  // at the outermost.
  for (size_t i = 0; i < building_.size(); ++i)
    if (building_[i] == last) from = i;
  std::string chain;
  for (size_t i = from; i < building_.size(); ++i) chain += building_[i] + " -> ";
  return chain + std::string(last);
}

}  // namespace engine
