#pragma once
// An audio mixer: groups that sources route into (each under a parent, the
// root being "Master"), with a volume and a pitch that scale everything routed
// through them, and exposed parameters that game code sets by name.
//
//   {"groups": [{"name": "Master"}, {"name": "Sfx", "parent": "Master"}],
//    "exposed": [{"name": "MyPitch", "group": "Master", "property": "pitch"}]}   // or "volume"
//
// Volumes are factors (1 = as authored), not decibels.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class AudioMixer {
 public:
  struct Group {
    std::string name;
    int parent = -1;
    float volume = 1;
    float pitch = 1;
  };
  struct Exposed {
    std::string name;
    int group = 0;
    bool pitch = true;  // else the volume
    float authored = 1;
  };

  /// A mixer with only the "Master" group.
  AudioMixer();

  /// Index of the group of that name ("" is the master), or -1.
  int FindGroup(std::string_view name) const;
  /// The group's pitch times its parents'.
  float Pitch(int group) const;
  /// The group's volume times its parents'.
  float Volume(int group) const;

  /// Sets an exposed parameter; false with a log line when there is none of that name.
  bool SetFloat(std::string_view name, float value);
  /// False when there is no exposed parameter of that name.
  bool GetFloat(std::string_view name, float& value) const;
  /// Puts an exposed parameter back to its authored value.
  bool ClearFloat(std::string_view name);

  const std::vector<Group>& groups() const { return groups_; }
  const std::vector<Exposed>& exposed() const { return exposed_; }
  /// The content path it was loaded from.
  const std::string& path() const { return path_; }

  /// Reads a mixer; null with `error` naming the entry at fault.
  static std::shared_ptr<AudioMixer> FromJson(const nlohmann::json& j, std::string& error);
  static std::shared_ptr<AudioMixer> LoadFile(const std::string& file, std::string& error);

 private:
  const Exposed* FindExposed(std::string_view name) const;
  float& Target(const Exposed& e);

  std::vector<Group> groups_;
  std::vector<Exposed> exposed_;
  std::string path_;
};

}  // namespace engine
