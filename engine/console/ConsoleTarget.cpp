/*
 * Keeps the named targets in one process-wide list that owns them, and looks them up by name. The
 * functions that use the list reach it through one accessor, which adds the built-in targets on
 * the first call. Register returns the new, still empty target, and chained Field and Method calls
 * then fill it in.
 */
#include "engine/console/ConsoleTarget.h"

#include <algorithm>

#include "engine/console/Builtins.h"

namespace engine {
namespace {

struct TargetRegistry {
  std::vector<std::unique_ptr<ConsoleTarget>> targets;
  bool builtinsAdded = false;
};

// The engine's own targets are added on first use, so that modules registering
// theirs at start-up may replace them.
TargetRegistry& TheTargetRegistry() {
  static TargetRegistry registry;
  if (!registry.builtinsAdded) {
    // Set before the call, so a Register made by RegisterBuiltinTargets comes back here and gets
    // the registry instead of starting the registration again.
    registry.builtinsAdded = true;
    RegisterBuiltinTargets();
  }
  return registry;
}

auto FindIn(TargetRegistry& registry, std::string_view name) {
  return std::find_if(registry.targets.begin(), registry.targets.end(),
                      [&](const auto& t) { return t->Name() == name; });
}

}  // namespace

ConsoleTarget& ConsoleTarget::Field(std::string name, Getter get, Setter set) {
  fields_.push_back({std::move(name), std::move(get), std::move(set)});
  return *this;
}

ConsoleTarget& ConsoleTarget::Method(std::string name, int minArgs, int maxArgs, Call call) {
  methods_.push_back({std::move(name), minArgs, maxArgs, std::move(call)});
  return *this;
}

// The result points into fields_, so adding another field may invalidate it.
const ConsoleTarget::FieldEntry* ConsoleTarget::FindField(std::string_view name) const {
  for (const auto& f : fields_)
    if (f.name == name) return &f;
  return nullptr;
}

const ConsoleTarget::MethodEntry* ConsoleTarget::FindMethod(std::string_view name) const {
  for (const auto& m : methods_)
    if (m.name == name) return &m;
  return nullptr;
}

ConsoleTarget& ConsoleTarget::Register(std::string name) {
  TargetRegistry& registry = TheTargetRegistry();
  auto target = std::make_unique<ConsoleTarget>(name);
  // Refers to the heap object, so it stays valid when the pointer is moved into the list and when
  // the list grows.
  ConsoleTarget& result = *target;
  auto it = FindIn(registry, name);
  // A replacement takes over the old slot, keeping the order of Names(). The old target is
  // destroyed, so pointers to it from Find no longer hold.
  if (it != registry.targets.end()) {
    *it = std::move(target);
  } else {
    registry.targets.push_back(std::move(target));
  }
  return result;
}

void ConsoleTarget::Unregister(std::string_view name) {
  TargetRegistry& registry = TheTargetRegistry();
  auto it = FindIn(registry, name);
  if (it != registry.targets.end()) registry.targets.erase(it);
}

const ConsoleTarget* ConsoleTarget::Find(std::string_view name) {
  TargetRegistry& registry = TheTargetRegistry();
  auto it = FindIn(registry, name);
  return it == registry.targets.end() ? nullptr : it->get();
}

std::vector<std::string> ConsoleTarget::Names() {
  std::vector<std::string> names;
  for (const auto& target : TheTargetRegistry().targets) names.push_back(target->Name());
  return names;
}

}  // namespace engine
