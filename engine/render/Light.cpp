#include "engine/render/Light.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace engine {
namespace {

// The enabled lights of every world, so finding the sun walks a few lights
// instead of every object of the town.
std::vector<Light*>& Enabled() {
  static std::vector<Light*> lights;
  return lights;
}

}  // namespace

ENGINE_REGISTER(Light) {
  type.Field("type", &Light::type)
      .Field("color", &Light::color)
      .Field("intensity", &Light::intensity)
      .Field("range", &Light::range);
}

Light::~Light() { Unlist(); }

void Light::OnEnable() {
  if (std::find(Enabled().begin(), Enabled().end(), this) == Enabled().end()) Enabled().push_back(this);
}

void Light::OnDisable() { Unlist(); }

void Light::Unlist() {
  auto& lights = Enabled();
  lights.erase(std::remove(lights.begin(), lights.end(), this), lights.end());
}

Vec3 Light::direction() const { return transform().forward(); }

Light* Light::Brightest(const World& world) {
  Light* best = nullptr;
  for (Light* light : Enabled()) {
    if (&light->world() != &world || light->type != LightType::Directional) continue;
    if (!light->isActiveAndEnabled()) continue;
    if (!best || light->intensity > best->intensity) best = light;
  }
  return best;
}

}  // namespace engine
