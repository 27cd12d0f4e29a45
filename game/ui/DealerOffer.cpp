/*
 * Follows a chain each frame from the game manager's shooter through its grabber to the object in
 * view, and shows that dealer's offer while his property is unbought, or the plain words
 * otherwise.
 */
#include "game/ui/DealerOffer.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/combat/Shooter.h"
#include "game/core/GameManager.h"
#include "game/economy/PropertyDealer.h"
#include "game/player/Grabber.h"

namespace game {

ENGINE_REGISTER(DealerOffer) { type.Field("plain", &DealerOffer::plain).Field("label", &DealerOffer::label); }

void DealerOffer::OnCreate() {
  if (!label) label = GetComponent<engine::Text>();
}

void DealerOffer::OnFrame() {
  engine::Text* text = label.Get();
  if (!text) return;
  GameManager* gm = GameManager::Instance.Get();
  Grabber* grabber = gm && gm->shooter ? gm->shooter->GetComponent<Grabber>() : nullptr;
  engine::SceneObject* inView = grabber ? grabber->GetObjectInView().Get() : nullptr;
  // A missing link earlier in the chain arrives here as null, so it ends in the plain words.
  const PropertyDealer* dealer = inView ? inView->GetComponent<PropertyDealer>() : nullptr;
  const std::string wanted = dealer && !dealer->bought ? dealer->OfferText() : plain;
  if (text->text != wanted) text->text = wanted;
}

}  // namespace game
