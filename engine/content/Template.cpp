/*
 * Makes live copies of a template by passing its hidden original to the world that owns it, so a
 * copy is made there even when another world is current; only Load depends on World::Current().
 */
#include "engine/content/Template.h"

#include "engine/content/ContentErrors.h"
#include "engine/content/TemplateLibrary.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

SceneObject* Template::Instantiate(Vec3 position, Quat rotation, Transform* parent) const {
  SceneObject* original = prototype();
  if (!original) {
    Log::Error("template ", path_, " is not loaded; nothing to copy");
    return nullptr;
  }
  return original->world().Instantiate(*original, position, rotation, parent);
}

SceneObject* Template::Instantiate(Transform* parent) const {
  SceneObject* original = prototype();
  // Without an original, the other overload logs the error and returns null before it uses the
  // position or rotation.
  if (!original) return Instantiate(Vec3(0), math::Identity(), parent);
  return original->world().Instantiate(*original, parent);
}

TemplateRef Template::Load(std::string_view path) {
  ContentErrors errors;
  std::string error;
  TemplateRef ref = TemplateLibrary::Get().ForUse(World::Current(), path, errors, error);
  errors.LogAll();
  if (!ref) Log::Error("template ", path, ": ", error);
  return ref;
}

}  // namespace engine
