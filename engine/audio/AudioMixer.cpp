/*
 * Builds a tree of groups from JSON and works out how much a group scales volume and pitch by
 * multiplying up to the root. Groups sit in one vector and refer to parents by index, with Master
 * at 0 and each parent before its children. Exposed parameters hold no current value of their own:
 * each points at one field of a group, so setting it acts on that group and those below it from
 * the next query.
 */
#include "engine/audio/AudioMixer.h"

#include "engine/content/JsonFields.h"
#include "engine/content/Assets.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

using jsonfields::Json;

[[maybe_unused]] const bool mixerRegistered =
    (Assets::Register<AudioMixer>("audio mixer", &AudioMixer::LoadFile), true);

// Checks one entry against the groups read so far. Requiring an earlier parent keeps each parent
// index below its child's, so the walks in Pitch and Volume cannot circle. A missing "parent"
// means Master, as FindGroup takes an empty name for the root.
bool ReadGroup(const AudioMixer& mixer, std::vector<AudioMixer::Group>& groups, const Json& j, std::string& error) {
  if (!j.is_object()) return error = "expected an object", false;
  AudioMixer::Group g;
  std::string parent;
  if (!jsonfields::Text(j, "name", g.name, error) || !jsonfields::Text(j, "parent", parent, error) ||
      !jsonfields::Number(j, "volume", g.volume, 0, 10, error) || !jsonfields::Number(j, "pitch", g.pitch, 0.01f, 10, error))
    return false;
  if (g.name.empty()) return error = "needs a \"name\"", false;
  if (g.name == "Master") {  // the root is always there; an entry only tunes it
    if (!parent.empty()) return error = "the Master group has no parent", false;
    // g.parent still has its default of -1, which is what ends the walk up at the root.
    groups[0] = g;
    return true;
  }
  if (mixer.FindGroup(g.name) >= 0) return error = "a second group named \"" + g.name + "\"", false;
  g.parent = mixer.FindGroup(parent);
  if (g.parent < 0) return error = "\"parent\": no earlier group named \"" + parent + "\"", false;
  groups.push_back(g);
  return true;
}

bool ReadExposed(const AudioMixer& mixer, const Json& j, AudioMixer::Exposed& e, std::string& error) {
  if (!j.is_object()) return error = "expected an object", false;
  std::string group, property = "pitch";
  if (!jsonfields::Text(j, "name", e.name, error) || !jsonfields::Text(j, "group", group, error) ||
      !jsonfields::Text(j, "property", property, error))
    return false;
  if (e.name.empty()) return error = "needs a \"name\"", false;
  if (property != "pitch" && property != "volume") return error = "\"property\" must be pitch or volume", false;
  e.group = mixer.FindGroup(group);
  if (e.group < 0) return error = "\"group\": no group named \"" + group + "\"", false;
  e.pitch = property == "pitch";
  const AudioMixer::Group& g = mixer.groups()[static_cast<size_t>(e.group)];
  // Remembers the value from the content, which ClearFloat puts back later.
  e.authored = e.pitch ? g.pitch : g.volume;
  return true;
}

}  // namespace

// The root has to sit at index 0, where ReadGroup and FindGroup expect it.
AudioMixer::AudioMixer() { groups_.push_back({"Master", -1, 1, 1}); }

int AudioMixer::FindGroup(std::string_view name) const {
  if (name.empty()) return 0;
  for (size_t i = 0; i < groups_.size(); ++i)
    if (groups_[i].name == name) return static_cast<int>(i);
  return -1;
}

// Sfx at 1.2 under Master at 0.5 gives 0.6. An index out of range, such as the -1 of a failed
// FindGroup, gives 1.
float AudioMixer::Pitch(int group) const {
  float p = 1;
  for (int g = group; g >= 0 && g < static_cast<int>(groups_.size()); g = groups_[static_cast<size_t>(g)].parent)
    p *= groups_[static_cast<size_t>(g)].pitch;
  return p;
}

float AudioMixer::Volume(int group) const {
  float v = 1;
  for (int g = group; g >= 0 && g < static_cast<int>(groups_.size()); g = groups_[static_cast<size_t>(g)].parent)
    v *= groups_[static_cast<size_t>(g)].volume;
  return v;
}

const AudioMixer::Exposed* AudioMixer::FindExposed(std::string_view name) const {
  for (const auto& e : exposed_)
    if (e.name == name) return &e;
  return nullptr;
}

// Two parameters that expose the same field of a group share one value, since both resolve to the
// same reference.
float& AudioMixer::Target(const Exposed& e) {
  Group& g = groups_[static_cast<size_t>(e.group)];
  return e.pitch ? g.pitch : g.volume;
}

bool AudioMixer::SetFloat(std::string_view name, float value) {
  const Exposed* e = FindExposed(name);
  if (!e) {
    Log::Warning("audio mixer ", path_.empty() ? std::string("(made in code)") : path_, ": no exposed parameter '",
                 name, "'");
    return false;
  }
  Target(*e) = value;
  return true;
}

// Reads the group's current value; on failure `value` is left as it was and nothing is logged.
bool AudioMixer::GetFloat(std::string_view name, float& value) const {
  const Exposed* e = FindExposed(name);
  if (!e) return false;
  const Group& g = groups_[static_cast<size_t>(e->group)];
  value = e->pitch ? g.pitch : g.volume;
  return true;
}

bool AudioMixer::ClearFloat(std::string_view name) {
  const Exposed* e = FindExposed(name);
  if (e) Target(*e) = e->authored;
  return e != nullptr;
}

// One wrong entry refuses the whole mixer. Groups come first because exposed entries look them up
// and copy their authored values. Either list may be absent; without groups just Master remains.
std::shared_ptr<AudioMixer> AudioMixer::FromJson(const nlohmann::json& j, std::string& error) {
  if (!j.is_object()) return error = "a mixer must be an object", nullptr;
  auto mixer = std::make_shared<AudioMixer>();
  const Json groups = j.value("groups", Json::array());
  const Json exposed = j.value("exposed", Json::array());
  if (!groups.is_array() || !exposed.is_array()) return error = "\"groups\" and \"exposed\" must be lists", nullptr;
  for (size_t i = 0; i < groups.size(); ++i)
    if (!ReadGroup(*mixer, mixer->groups_, groups[i], error))
      return error = "groups[" + std::to_string(i) + "]: " + error, nullptr;
  for (size_t i = 0; i < exposed.size(); ++i) {
    Exposed e;
    if (!ReadExposed(*mixer, exposed[i], e, error)) return error = "exposed[" + std::to_string(i) + "]: " + error, nullptr;
    mixer->exposed_.push_back(e);
  }
  return mixer;
}

std::shared_ptr<AudioMixer> AudioMixer::LoadFile(const std::string& file, std::string& error) {
  auto j = jsonfields::ReadFile(file, error);
  if (!j) return nullptr;
  auto mixer = FromJson(*j, error);
  if (mixer) mixer->path_ = jsonfields::ContentPath(file);
  return mixer;
}

}  // namespace engine
