#pragma once
// Plays the audio sources of one world: at the start of each frame it moves
// every source on by the frame's game time and passes volume and pitch,
// scaled by the mixer's groups, to the output. The game is heard from the
// active object tagged "MainCamera" (the camera the player looks through).
// Make one beside the world; it joins the world's frame loop while it lives:
//
//   World world;
//   AudioSystem audio(world);                 // the null output
//   AudioSystem audio(world, std::move(openAl));
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Object.h"
#include "engine/core/WorldSystem.h"

namespace engine {

class AudioMixer;
class AudioSource;
class SceneObject;
class World;

class AudioSystem final : public WorldSystem {
 public:
  /// Without a backend it plays into a NullAudioBackend. The mixer is the
  /// game's (audio/game.mixer.json), or a bare one when that cannot be read.
  explicit AudioSystem(World& world, std::unique_ptr<AudioBackend> backend = nullptr);
  ~AudioSystem() override;
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  /// The system playing a world's sources, or null.
  static AudioSystem* Of(const World& world);

  AudioBackend& backend() { return *backend_; }
  AudioMixer& mixer() { return *mixer_; }
  const std::shared_ptr<AudioMixer>& sharedMixer() const { return mixer_; }
  void SetMixer(std::shared_ptr<AudioMixer> mixer);

  /// Pitch and volume factors of a mixer group ("" is the master); an unknown
  /// group is told once and plays as the master.
  float GroupPitch(std::string_view group);
  float GroupVolume(std::string_view group);

  void BeginFrame(float unscaledDelta) override;
  /// The object the game is heard from this frame, or null.
  SceneObject* listener() const { return listener_.Get(); }

 private:
  int Group(std::string_view name);
  void FollowListener();

  World& world_;
  std::unique_ptr<AudioBackend> backend_;
  std::shared_ptr<AudioMixer> mixer_;
  std::set<std::string, std::less<>> unknownGroups_;
  std::vector<Ref<AudioSource>> batch_;
  Ref<SceneObject> listener_;
  int framesSinceSearch_ = 0;
};

}  // namespace engine
