/*
 * Handles the sale of one property from the dealer's side. UnlockProperty opens the lock and hides
 * the dealer at the purchase; on a later load OnStart opens the lock of a bought property without
 * sound or effect.
 */
#include "game/economy/PropertyDealer.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "game/core/EffectCues.h"
#include "game/core/SoundCues.h"

namespace game {

ENGINE_REGISTER(PropertyDealer) {
  using Self = PropertyDealer;
  type.Field("propertyId", &Self::propertyId)
      .Field("price", &Self::price)
      .Field("lockObject", &Self::lockObject)
      .Field("particlePos", &Self::particlePos)
      .Field("bought", &Self::bought)
      .Method("UnlockProperty", &Self::UnlockProperty);
}

void PropertyDealer::OnStart() {
  // The shop restored ownership when it was created, before this first frame.
  if (!bought) return;
  if (lockObject) lockObject->SetActive(false);
  world().Destroy(&object());
}

std::string PropertyDealer::OfferText() const { return "购买房产\n" + std::to_string(price) + "$"; }

std::string PropertyDealer::SoldText() const { return "房产已购买! -" + std::to_string(price) + "$"; }

// Takes no money and does not look at `bought`, so a second call would repeat the sound and the
// effect.
void PropertyDealer::UnlockProperty() {
  if (lockObject) lockObject->SetActive(false);
  bought = true;
  if (SoundCues* sounds = SoundCues::Current()) sounds->PlayCash();
  EffectCues* effects = EffectCues::Current();
  if (effects && particlePos) effects->PlayCarSpawn(particlePos->transform().position());
  // Hidden and not destroyed, so this component and its `bought` flag outlive the sale.
  object().SetActive(false);
}

}  // namespace game
