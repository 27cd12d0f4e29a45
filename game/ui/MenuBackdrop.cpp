/*
 * Loads the listed district scenes beside the current one without waiting for them, skipping empty
 * names and those already loaded, then turns the listed objects once towards the camera found
 * among its children.
 */
#include "game/ui/MenuBackdrop.h"

#include <cmath>

#include "engine/content/SceneManager.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace game {

ENGINE_REGISTER(MenuBackdrop) {
  type.Field("districts", &MenuBackdrop::districts).Field("faceCamera", &MenuBackdrop::faceCamera);
}

void MenuBackdrop::OnStart() {
  for (const std::string& district : districts) {
    if (district.empty() || engine::SceneManager::IsLoaded(district)) continue;
    if (!engine::SceneManager::LoadSceneAsync(district, engine::LoadMode::Additive))
      engine::Log::Warning("the menu's backdrop ", district, " could not be loaded");
  }
  if (const engine::Camera* eye = GetComponentInChildren<engine::Camera>()) TurnTowards(eye->transform().position());
}

void MenuBackdrop::TurnTowards(engine::Vec3 eye) {
  for (const auto& o : faceCamera) {
    if (!o) continue;
    const engine::Vec3 to = eye - o->transform().position();
    // Yaw only: an offset of x 3, z 3 gives 45 degrees, and a difference in height does not tilt
    // the object.
    o->transform().SetEulerAngles({0, std::atan2(to.x, to.z) * engine::math::kRad2Deg, 0});
  }
}

}  // namespace game
