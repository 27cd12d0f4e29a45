/*
 * Keeps one list of enabled lights, shared by all worlds, and answers queries from it. OnEnable
 * adds a light, OnDisable and the destructor remove it, and Brightest and Nearest filter the list
 * by world, type and active state. The list has no lock, so calls must not overlap across threads.
 */
#include "engine/render/Light.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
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

// Unlists again in case the light dies while enabled, which would leave a dangling pointer in the
// list.
Light::~Light() { Unlist(); }

void Light::OnEnable() {
  // The check keeps a light from being listed twice and so returned twice by Nearest.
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
    // On equal intensity the light listed first stays.
    if (!best || light->intensity > best->intensity) best = light;
  }
  return best;
}

std::vector<const Light*> Light::Nearest(const World& world, Vec3 eye, int count, float reach) {
  std::vector<std::pair<float, const Light*>> found;
  for (const Light* light : Enabled()) {
    if (&light->world() != &world || light->type == LightType::Directional || light->intensity <= 0) continue;
    if (!light->isActiveAndEnabled()) continue;
    // Measures to the edge of the light's range, negative when the eye is inside it. A light 30
    // away with range 20 scores 10 and beats one 15 away with range 2, which scores 13.
    const float d = glm::distance(light->transform().position(), eye) - light->range;
    if (d <= reach) found.push_back({d, light});
  }
  // A negative count becomes 0 before the cast, which would otherwise make it huge.
  const size_t n = std::min(found.size(), static_cast<size_t>(std::max(count, 0)));
  std::partial_sort(found.begin(), found.begin() + static_cast<std::ptrdiff_t>(n), found.end(),
                    [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<const Light*> nearest;
  for (size_t i = 0; i < n; ++i) nearest.push_back(found[i].second);
  return nearest;
}

}  // namespace engine
