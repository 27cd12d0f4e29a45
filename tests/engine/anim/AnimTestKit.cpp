/*
 * Implements the shared fixture and the probe components of the animation tests. Registration lets
 * clips find fields and methods by name; the probe logs each event with its game time, and the
 * fixture builds animators and steps the world.
 */
#include "AnimTestKit.h"

#include <nlohmann/json.hpp>

namespace engine::test {

ENGINE_REGISTER(EventProbe) {
  type.Field("level", &EventProbe::level)
      .Field("lit", &EventProbe::lit)
      .Field("tint", &EventProbe::tint)
      .Field("drift", &EventProbe::drift)
      .Field("offset", &EventProbe::offset)
      .Method("Hit", &EventProbe::Hit)
      .Method("HitWith", &EventProbe::HitWith)
      .Method("Scale", &EventProbe::Scale)
      .Method("Say", &EventProbe::Say);
}

ENGINE_REGISTER(FxManager) {
  type.Field("MyTime", &FxManager::MyTime)
      .Field("IsDay", &FxManager::IsDay)
      .Field("ambientColor", &FxManager::ambientColor)
      .Field("treeTint", &FxManager::treeTint)
      .Field("skyTint", &FxManager::skyTint)
      .Method("SwitchDay", &FxManager::SwitchDay);
}

// Recorded before the switch-off, which happens while the event is still being delivered.
void EventProbe::Hit() {
  Record("Hit");
  if (stopOnHit) stopOnHit->SetEnabled(false);
}

void EventProbe::Scale(float f) {
  // to_string writes six decimals: 2.5 goes from "2.500000" to "2.5", and 10 from "10.000000"
  // through "10." to "10".
  std::string text = std::to_string(f);
  text.erase(text.find_last_not_of('0') + 1);
  if (text.back() == '.') text.pop_back();
  Record("Scale " + text);
}

void EventProbe::Record(std::string call) {
  calls.push_back(std::move(call));
  times.push_back(world().clock().time);
}

std::shared_ptr<AnimatorController> AnimTest::Controller(const std::string& json) {
  std::string error;
  // Comments are allowed in the JSON; malformed text throws instead of filling error.
  auto c = AnimatorController::FromJson(nlohmann::json::parse(json, nullptr, true, true), error);
  EXPECT_TRUE(c) << error;
  return c;
}

Animator* AnimTest::MakeAnimator(std::shared_ptr<AnimatorController> controller, const std::string& name) {
  SceneObject* o = world.CreateObject(name);
  o->AddComponent<EventProbe>();
  auto* a = o->AddComponent<Animator>();
  a->controller = std::move(controller);
  return a;
}

void AnimTest::Run(float seconds, float dt) {
  // The margin keeps rounding in the summed steps from adding an extra frame.
  double end = world.clock().time + seconds - 1e-4;
  while (world.clock().time < end) world.Frame(dt);
}

}  // namespace engine::test
