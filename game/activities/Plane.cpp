/*
 * Plays the audio source found on the plane's own object, or logs the object's name when it has
 * none.
 */
#include "game/activities/Plane.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace game {

ENGINE_REGISTER(Plane) { type.Method("PlaySound", &Plane::PlaySound); }

void Plane::PlaySound() {
  if (auto* source = GetComponent<engine::AudioSource>())
    source->Play();
  else
    engine::Log::Info("aeroplane without an audio source: ", object().name);
}

}  // namespace game
