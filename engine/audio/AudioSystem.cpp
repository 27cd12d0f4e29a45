/*
 * Drives the audio sources of one world from its frame loop. BeginFrame places the listener,
 * advances the world's live sources by game time, and updates the output last, once it has their
 * new settings. Sources look up group pitch and volume here by name. Systems register themselves
 * in a shared list, through which Of finds the one for a world.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/content/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Tags.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace engine {
namespace {

constexpr const char* kGameMixer = "audio/game.mixer.json";
constexpr std::string_view kListenerTag = tags::kMainCamera;
// A camera switched on beside the one heard is found within this many frames;
// the search walks every object, so it does not run every frame.
constexpr int kListenerSearchFrames = 15;

// Holds plain pointers that the constructor adds and the destructor removes; being local, the list
// exists before its first use.
std::vector<AudioSystem*>& Systems() {
  static std::vector<AudioSystem*> systems;
  return systems;
}

std::shared_ptr<AudioMixer> GameMixer() {
  std::string error;
  auto mixer = std::static_pointer_cast<AudioMixer>(Assets::Find(typeid(AudioMixer), kGameMixer, error));
  if (mixer) return mixer;
  Log::Info("audio: ", error, "; playing through a bare mixer");
  return std::make_shared<AudioMixer>();
}

}  // namespace

AudioSystem::AudioSystem(World& world, std::unique_ptr<AudioBackend> backend)
    : world_(world), backend_(std::move(backend)), mixer_(GameMixer()) {
  if (!backend_) {
    backend_ = std::make_unique<NullAudioBackend>();
    Log::Info("audio: null output, nothing is heard (playback is still tracked)");
  }
  world_.AddSystem(this);
  Systems().push_back(this);
}

AudioSystem::~AudioSystem() {
  world_.RemoveSystem(this);
  std::erase(Systems(), this);
}

AudioSystem* AudioSystem::Of(const World& world) {
  for (AudioSystem* s : Systems())
    if (&s->world_ == &world) return s;
  return nullptr;
}

void AudioSystem::SetMixer(std::shared_ptr<AudioMixer> mixer) {
  // `mixer_` is never left null, since mixer() and the group lookups dereference it.
  mixer_ = mixer ? std::move(mixer) : std::make_shared<AudioMixer>();
  // Names the old mixer lacked are looked up and reported afresh against the new one.
  unknownGroups_.clear();
}

int AudioSystem::Group(std::string_view name) {
  int g = mixer_->FindGroup(name);
  if (g >= 0) return g;
  // insert() reports true only for a new name, so a source asking each frame warns once.
  if (unknownGroups_.insert(std::string(name)).second)
    Log::Warning("audio: no mixer group '", name, "'", mixer_->path().empty() ? "" : " in " + mixer_->path(),
                 "; it plays through the master");
  return 0;
}

float AudioSystem::GroupPitch(std::string_view group) { return mixer_->Pitch(Group(group)); }

float AudioSystem::GroupVolume(std::string_view group) { return mixer_->Volume(Group(group)); }

void AudioSystem::BeginFrame(float) {
  float delta = world_.clock().deltaTime;  // game time: slow motion stretches sounds too
  FollowListener();
  batch_.clear();
  // Collected as Refs first, because the live list may change while sources advance; each is
  // checked again before its turn.
  for (AudioSource* s : AudioSource::Live())
    if (&s->world() == &world_) batch_.emplace_back(s);
  for (const Ref<AudioSource>& ref : batch_)
    if (AudioSource* s = ref.Get(); s && s->isActiveAndEnabled()) s->Advance(delta, this);
  batch_.clear();
  backend_->Update(delta);
}

void AudioSystem::FollowListener() {
  SceneObject* ear = listener_.Get();
  bool lost = !ear || !ear->activeInHierarchy() || ear->tag != kListenerTag;
  // A lost listener is searched for at once, a valid one is confirmed every 15 frames.
  if (lost || ++framesSinceSearch_ >= kListenerSearchFrames) {
    framesSinceSearch_ = 0;
    ear = world_.FindWithTag(kListenerTag);
    listener_ = ear;
  }
  if (!ear) return;
  const Transform& t = ear->transform();
  backend_->SetListener(t.position(), t.forward(), t.up());
}

}  // namespace engine
