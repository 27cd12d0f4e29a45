// The cost of the town's people as figures: posing (the animator turning the
// eleven bones of each person's rig through its walk clip) and drawing (the
// figure's parts at the bones, in eight clothing looks, offscreen at
// 1280 x 720). People come from the real content (templates/people/body.json).
// Prints milliseconds per frame of posing for 100 and 1,000 people, and for
// drawing 300 people the frame rate, the parts drawn and the draw calls: the
// clothes take one draw per look, not one per limb.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <string>

#include "bench/OffscreenFrames.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/content/Template.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/FigureRenderer.h"

namespace {

using namespace engine;

constexpr float kStep = 1.0f / 60;

// People on a 2 m grid of the current world facing every way, each in one of
// the walk styles and one of eight clothing textures.
void Populate(int count) {
  TemplateRef body = Template::Load("templates/people/body.json");
  std::mt19937 random(20251224);
  std::uniform_real_distribution<float> unit(0, 1);
  const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
  for (int k = 0; k < count; ++k) {
    const Vec3 at{2.0f * static_cast<float>(k % side - side / 2), 0, 4 + 2.0f * static_cast<float>(k / side)};
    SceneObject* person = body->Instantiate(at, math::Euler({0, 360 * unit(random), 0}));
    person->GetComponent<Animator>()->SetInteger("Walk", 1 + k % 3);
    auto* figure = person->GetComponentInChildren<FigureRenderer>();
    figure->material().SetTexture("_MainTex", "textures/people/suit" + std::to_string(1 + k % 8) + ".png");
  }
}

// With the physics the rig's bodies live in (kinematic, following the bones).
void PosePeople(benchmark::State& state) {
  Log::SetStderr(false);
  World world;
  PhysicsWorld::Attach(world);
  AnimationSystem animation{world};
  Populate(static_cast<int>(state.range(0)));
  for (int i = 0; i < 30; ++i) world.Frame(kStep);  // warm-up
  for (auto _ : state) world.Frame(kStep);
}
BENCHMARK(PosePeople)->ArgName("people")->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

void DrawPeople(benchmark::State& state) {
  Log::SetStderr(false);
  World world;
  bench::OffscreenFrames drawing;
  if (!drawing.ready()) {
    state.SkipWithError("no offscreen OpenGL on this machine");
    return;
  }
  AnimationSystem animation{world};
  Populate(300);
  SceneObject* eye = world.CreateObject("Camera");
  eye->tag = "MainCamera";
  eye->transform().SetPosition({0, 12, -12});
  eye->transform().SetEulerAngles({30, 0, 0});
  eye->AddComponent<Camera>()->farClipPlane = 200;
  drawing.Measure(state, world, kStep);
  state.counters["parts"] = drawing.renderer().sceneStats().items;
  state.counters["draw calls"] = drawing.renderer().sceneStats().drawCalls;
}
BENCHMARK(DrawPeople)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
