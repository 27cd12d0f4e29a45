/*
 * Copies the helicopter's power fraction into the volume and pitch of the AudioSource on this same
 * object each frame. The controller comes from the parent object unless one is already set, and
 * enabling or disabling the component starts or stops the source.
 */
#include "game/controls/HeliSounds.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Transform.h"
#include "engine/vehicles/HeliController.h"

namespace game {

ENGINE_REGISTER(HeliSounds) {
  using Self = HeliSounds;
  type.Field("volumeScale", &Self::volumeScale)
      .Field("_heliEngineForceValue", &Self::_heliEngineForceValue)
      .Field("_heli", &Self::_heli);
}

void HeliSounds::OnCreate() {
  if (!_heli)
    if (engine::Transform* parent = transform().parent()) _heli = parent->object().GetComponent<engine::HeliController>();
}

void HeliSounds::OnEnable() {
  if (auto* source = GetComponent<engine::AudioSource>(); source && !source->isPlaying()) source->Play();
}

void HeliSounds::OnDisable() {
  if (auto* source = GetComponent<engine::AudioSource>()) source->Stop();
}

void HeliSounds::OnFrame() {
  if (!_heli) return;
  _heliEngineForceValue = _heli->PowerFraction();
  if (auto* source = GetComponent<engine::AudioSource>()) {
    // At power 0.5 with the default scale, the volume is 0.25 and the pitch 0.6.
    source->volume = volumeScale * _heliEngineForceValue;
    source->pitch = _heliEngineForceValue + kPitchFloor;
  }
}

}  // namespace game
