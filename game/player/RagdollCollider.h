#pragma once
// A ragdoll limb's impact: a puff of dust and a thud on every new contact.
#include "engine/core/Component.h"

namespace engine {
class AudioSource;
}  // namespace engine

namespace game {

class RagdollCollider : public engine::Behaviour {
  ENGINE_CLASS(RagdollCollider, engine::Behaviour)

 public:
  engine::Ref<engine::AudioSource> aud;  // the limb's own source

 protected:
  void OnCollisionEnter(const engine::Collision& collision) override;
};

}  // namespace game
