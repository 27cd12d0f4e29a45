#pragma once
// Test components with a field of every kind content can set, a few methods,
// a property, and a derived class; they note their lifecycle calls in a journal.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/World.h"

namespace engine::test {

enum class Mode { Idle, Run, Fly };
enum class Plain { Zero, One };  // no names: only numbers

class Gadget : public Behaviour {
  ENGINE_CLASS(Gadget, Behaviour)

 public:
  /// Where lifecycle calls are noted as "label.Call" (none: not noted).
  static std::vector<std::string>* journal;
  /// Gadgets made up to this count stay quiet (the originals in a copy test).
  static int quietUpTo;
  static int madeCount;

  bool flag = false;
  int count = 0;
  float speed = 1;
  std::string label = "gadget";
  Vec2 size{0};
  Vec3 offset{0};
  Vec4 weights{0};
  Quat turn = math::Identity();
  Color tint;
  Mode mode = Mode::Idle;
  Plain plain = Plain::Zero;
  Ref<SceneObject> target;
  Ref<Gadget> buddy;
  std::vector<int> numbers;
  std::vector<Ref<SceneObject>> targets;
  bool buddySetAtCreate = false;  // not registered: what OnCreate saw
  const int serial = ++madeCount;

  int power() const { return power_; }
  void SetPower(int p) { power_ = std::clamp(p, 0, 100); }

  void Fire() { ++count; }
  int Add(int a, int b) { return a + b; }
  float Half(float x) const { return x / 2; }
  std::string Greet(std::string name) { return "hello " + name; }
  Vec3 Lift(Vec3 v) { return v + Vec3(0, 1, 0); }
  void SetMode(Mode m) { mode = m; }
  bool IsFlying() const { return mode == Mode::Fly; }

 protected:
  void Note(const std::string& what) {
    if (journal && serial > quietUpTo) journal->push_back(label + "." + what);
  }
  void OnCreate() override {
    buddySetAtCreate = static_cast<bool>(buddy);
    Note("OnCreate");
  }
  void OnEnable() override { Note("OnEnable"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnStart() override { Note("OnStart"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void OnFrame() override { Note("OnFrame"); }

 private:
  int power_ = 10;
};

class SuperGadget : public Gadget {
  ENGINE_CLASS(SuperGadget, Gadget)

 public:
  float boost = 2;
  float Boosted() const { return speed * boost; }
};

}  // namespace engine::test

namespace engine {
template <>
struct EnumNames<test::Mode> {
  static constexpr bool defined = true;
  static constexpr const char* names[] = {"Idle", "Run", "Fly"};
};
}  // namespace engine
