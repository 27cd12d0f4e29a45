#pragma once
// A world with a few registered components, and a console whose printed and
// error lines are kept for the tests to read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/console/Console.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine::test {

class Gauge : public Behaviour {
  ENGINE_CLASS(Gauge, Behaviour)

 public:
  float level = 0;
  int count = 0;
  std::string label = "gauge";
  Vec3 offset{0};
  Quat turn = math::Identity();
  Ref<SceneObject> target;
  Ref<Gauge> buddy;
  int hits = 0;

  void Hit() { ++hits; }
  int Add(int a, int b) { return a + b; }
  std::string Greet(const std::string& who) { return "hello " + who; }
};

/// A second class, for "the first active component of its class".
class Marker : public Component {
  ENGINE_CLASS(Marker, Component)

 public:
  int id = 0;
};

class ConsoleTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::SetStderr(false); }

  /// Queues the lines and runs them to the end, a frame of `frameTime` at a time.
  void Run(const std::vector<std::string>& lines, float frameTime = 0.02f) {
    for (const auto& line : lines) console.Submit(line);
    for (int guard = 0; guard < 10000; ++guard) {
      console.Update();
      if (!console.Busy() || console.quitRequested()) return;
      world.Frame(frameTime);
    }
    FAIL() << "the console never finished";
  }

  /// Runs one line and returns what it printed (lines joined by newlines).
  std::string Out(const std::string& line) {
    printed.clear();
    Run({line});
    std::string out;
    for (size_t i = 0; i < printed.size(); ++i) out += (i ? "\n" : "") + printed[i];
    return out;
  }

  /// Runs one line and returns its error line ("" when it ran).
  std::string Err(const std::string& line) {
    errors.clear();
    Run({line});
    return errors.empty() ? "" : errors.back();
  }

  World world;
  std::vector<std::string> printed;
  std::vector<std::string> errors;
  Console console{[this](const std::string& l) { printed.push_back(l); },
                  [this](const std::string& l) { errors.push_back(l); }};
};

}  // namespace engine::test
