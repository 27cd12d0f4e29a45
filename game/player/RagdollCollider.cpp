/*
 * Answers a ragdoll limb's collisions with dust and a thud, each skipped on its own when its
 * manager or source is absent.
 */
#include "game/player/RagdollCollider.h"

#include "engine/audio/AudioSource.h"
#include "engine/physics/Collision.h"
#include "game/fx/AudioManager.h"
#include "game/fx/FxManager.h"

namespace game {

ENGINE_REGISTER(RagdollCollider) { type.Field("aud", &RagdollCollider::aud); }

// front() needs a contact, hence the test for empty. Several contacts still give one puff, at the
// first.
void RagdollCollider::OnCollisionEnter(const engine::Collision& collision) {
  // No speed threshold: every new contact sounds.
  if (FxManager::Instance && !collision.contacts.empty())
    FxManager::Instance->PlayGloabalPs(FxManager::Instance->dustPs, collision.contacts.front().point);
  if (aud && AudioManager::Instance) aud->PlayOneShot(AudioManager::Instance->GetRandomThud());
}

}  // namespace game
