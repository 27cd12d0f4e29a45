#pragma once
// Usage analytics stand-in: each event is appended as one JSON line
// {"time":..., "event":..., "params":{...}} to DataDir()/analytics.jsonl.
#include <map>
#include <string>

namespace engine {

class Analytics {
 public:
  using Params = std::map<std::string, std::string>;

  /// Records an event without parameters.
  static void Event(const std::string& name);
  /// Records an event with string parameters.
  static void Event(const std::string& name, const Params& params);

  /// The file events go to.
  static std::string FilePath();
};

}  // namespace engine
