/*
 * Recomputes the pin on enabling and after each frame: Where picks the world point and says
 * whether there is something to mark, and Refresh turns that into a place on the map picture, a
 * scale against its zoom and a shown or hidden icon. Objects named by path are searched for once
 * and then remembered.
 */
#include "game/ui/MapPin.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/reflect/ClassBinder.h"
#include "engine/ui/RectTransform.h"
#include "game/controls/MobileInputGet.h"
#include "game/core/GameManager.h"
#include "game/core/Wayfinder.h"
#include "game/economy/PropertyDealer.h"
#include "game/ui/UIManager.h"

namespace game {

ENGINE_REGISTER(MapPin) {
  using Self = MapPin;
  type.Field("place", &Self::place)
      .Field("followPath", &Self::followPath)
      .Field("followCar", &Self::followCar)
      .Field("followGoal", &Self::followGoal)
      .Field("forSalePath", &Self::forSalePath)
      .Method("Refresh", &Self::Refresh);
}

void MapPin::OnEnable() { Refresh(); }

// The map stands still while it is open (time is stopped), yet a zoom or a
// guide's step may come at any frame.
void MapPin::OnLateFrame() { Refresh(); }

// An object that is not found leaves the cache empty, so the search is repeated on the next call.
engine::SceneObject* MapPin::Found(const std::string& path, engine::Ref<engine::SceneObject>& cache) {
  if (!cache && !path.empty()) cache = world().Find(path);
  return cache.Get();
}

// The first source that applies wins: the car, then the guide's goal, then the followed object,
// then the fixed place. The car and goal cases return before the sale check, so forSalePath has no
// effect on them.
bool MapPin::Where(engine::Vec3& out) {
  GameManager* gm = GameManager::Instance.Get();
  if (followCar) {
    if (!gm || !gm->carToDrive) return false;
    out = gm->carToDrive->transform().position();
    return true;
  }
  if (followGoal) {
    const Wayfinder* guide = world().FindObjectOfType<Wayfinder>();
    if (!guide || !guide->IsPointing || !gm || !gm->worldMarker) return false;
    out = gm->worldMarker->transform().position();
    return true;
  }
  if (engine::SceneObject* dealer = Found(forSalePath, dealer_)) {
    const auto* sale = dealer->GetComponent<PropertyDealer>();
    // Only a finished sale hides the pin; a dealer that cannot be found does not.
    if (sale && sale->bought) return false;
  }
  if (engine::SceneObject* thing = Found(followPath, followed_)) {
    out = thing->transform().position();
    return true;
  }
  out = place;
  return followPath.empty();  // a thing to follow that is not in the town marks nothing
}

void MapPin::Refresh() {
  engine::Vec3 at{0};
  const bool there = Where(at);
  ShowIcon(there);
  if (!there) return;
  auto& rect = engine::RectTransform::Ensure(object());
  // The map is seen from above, so world x runs across the picture and world z runs up it.
  rect.SetAnchoredPosition({UIManager::kMapUnitsPerMetre * at.x, UIManager::kMapUnitsPerMetre * at.z});
  // One size on screen whatever the picture's zoom.
  if (const engine::Transform* picture = transform().parent()) {
    // The pin inherits the picture's scale, and the inverse cancels it: at zoom 2 the pin is
    // scaled by 0.5. A zoom of zero has no inverse and leaves the scale alone.
    const float zoom = picture->localScale().x;
    if (zoom > 0) transform().SetLocalScale(engine::Vec3(1 / zoom));
  }
}

// Switches the children and not the pin's own object, which must stay active to get the
// OnLateFrame that shows the icon again.
void MapPin::ShowIcon(bool show) {
  for (engine::Transform* child : transform().children())
    if (child->object().activeSelf() != show) child->object().SetActive(show);
}

}  // namespace game
