// The HUD's side of the phone: sliding it in and out from the keyboard, and
// the selfie camera's layout, which takes the place of the whole HUD.
#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "game/core/GameManager.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {

// A layer's parent goes with it, unless that parent is the HUD itself.
void ShowLayer(const UIManager& hud, const UIManager::ObjectRef& layer, bool show) {
  if (!layer) return;
  engine::Transform* parent = layer->transform().parent();
  engine::SceneObject& target = parent && &parent->object() != &hud.object() ? parent->object() : *layer;
  target.SetActive(show);
}

}  // namespace

void UIManager::EnableSelfieUI(bool on) {
  ShowLayer(*this, FPSControls, !on);
  ShowLayer(*this, Map, !on);
  if (!on && Map) Map->SetActive(false);  // the map layer comes back, the map itself stays closed
  Show(Hud, !on);
  Show(selfieUi, on);
  // The picture shows the player, not the guide: the marker and its arrow step
  // out of it and come back as they were.
  if (GameManager* gm = GameManager::Instance.Get()) {
    const bool markers = !on && gm->ShowMarker;
    for (const auto* o : {&gm->worldArrow, &gm->worldMarker})
      if (*o) (*o)->SetActive(markers);
  }
}

void UIManager::ToggleMobile() { ShowMobile(!(anim && anim->GetBool("ShowMob"))); }

}  // namespace game
