// Frames per second of the renderer drawing a town offscreen at 1280 x 720:
// 2,000 buildings and props (boxes), 50 people walking, running and dancing,
// a ground plane, and a HUD canvas of panels, icons and Chinese text on top.
// Each frame runs the world (the people move) and draws it, waiting for the
// GPU to finish. Goal: 60 or more with Mesa's software renderer.
//
// PresetFrames draws the same town in each quality preset of
// content/settings/quality.json (levels 5 to 8) with shadows on, at the full
// 1280 x 720. Goals with the software renderer: the top preset (8) 45 or
// more, the lowest (5) 90 or more. The same at the default resolution
// option's render scale (three quarters) for comparison.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <random>

#include "bench/OffscreenFrames.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/FigureRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

using namespace engine;

constexpr int kBoxes = 2000;
constexpr int kPeople = 50;
constexpr float kStep = 1.0f / 60;

SceneObject* Element(World& world, Transform& parent, Vec2 corner, Vec2 size) {
  SceneObject* o = world.CreateObject("element");
  o->transform().SetParent(&parent, false);
  RectTransform& rt = RectTransform::Ensure(*o);
  rt.SetAnchorMin(Vec2(0));
  rt.SetAnchorMax(Vec2(0));
  rt.SetPivot(Vec2(0));
  rt.SetSizeDelta(size);
  rt.SetAnchoredPosition(corner);
  return o;
}

void BuildTown(World& world) {
  std::mt19937 random(20240611);
  std::uniform_real_distribution<float> unit(0, 1);
  auto* ground = world.CreateObject("Ground")->AddComponent<MeshRenderer>();
  ground->mesh = "plane";
  ground->meshScale = Vec3(40, 1, 40);
  ground->material().SetColor("_Color", {0.78f, 0.7f, 0.52f, 1});
  // Blocks of houses along streets, 50 x 40 lots, with props between them.
  auto shared = std::make_shared<Material>();
  shared->SetColor("_Color", {1, 1, 1, 1});
  for (int i = 0; i < kBoxes; ++i) {
    const int column = i % 50, row = i / 50;
    SceneObject* o = world.CreateObject("box");
    const float height = 2 + 10 * unit(random);
    o->transform().SetPosition({(column - 25) * 7.0f, height / 2, row * 7.0f + 5});
    o->transform().SetEulerAngles({0, 90 * unit(random), 0});
    auto* r = o->AddComponent<MeshRenderer>();
    r->sharedMaterial = shared;
    r->meshScale = {3 + 2 * unit(random), height, 3 + 2 * unit(random)};
    r->color = {0.5f + 0.5f * unit(random), 0.45f + 0.4f * unit(random), 0.4f + 0.3f * unit(random), 1};
  }
  const char* poses[] = {"walk", "run", "dance", "idle", "fight"};
  for (int i = 0; i < kPeople; ++i) {
    SceneObject* o = world.CreateObject("person");
    o->transform().SetPosition({-20 + 40 * unit(random), 0, 2 + 30 * unit(random)});
    o->transform().SetEulerAngles({0, 360 * unit(random), 0});
    auto* f = o->AddComponent<FigureRenderer>();
    f->pose = poses[i % 5];
    f->shirtColor = {unit(random), unit(random), unit(random), 1};
  }
  SceneObject* eye = world.CreateObject("Camera");
  eye->tag = "MainCamera";
  eye->transform().SetPosition({0, 18, -25});
  eye->transform().SetEulerAngles({22, 0, 0});
  eye->AddComponent<Camera>()->farClipPlane = 400;
}

void BuildHud(World& world) {
  auto* canvas = world.CreateObject("Hud")->AddComponent<Canvas>();
  Transform& root = canvas->transform();
  const char* lines[] = {"您的金钱不足!", "$ 12,500",  "通缉等级 ★★★",
                         "14:30",         "按 E 上车", "任务: 找到出租车"};
  for (int i = 0; i < 6; ++i) {
    auto* panel = Element(world, root, {20.0f, 640.0f - 60 * i}, {360, 50})->AddComponent<Image>();
    panel->color = {0, 0, 0, 0.45f};
    auto* text = Element(world, panel->transform(), {10, 5}, {340, 40})->AddComponent<Text>();
    text->text = lines[i];
    text->fontSize = 28;
    text->alignment = TextAnchor::MiddleLeft;
  }
  for (int i = 0; i < 8; ++i) {  // the touch buttons
    auto* button =
        Element(world, root, {900.0f + 45 * (i % 4), 40.0f + 110 * (i / 4)}, {90, 90})->AddComponent<Image>();
    button->color = {1, 1, 1, 0.35f};
  }
  auto* bar = Element(world, root, {440, 670}, {400, 24})->AddComponent<Image>();
  bar->type = ImageType::Filled;
  bar->fillAmount = 0.7f;
  bar->color = {1, 0.9f, 0.1f, 1};
  auto picture = std::make_shared<Texture>(64, 64);
  std::vector<uint8_t> pixels(64 * 64 * 4, 200);
  picture->SetPixels(64, 64, pixels);
  Element(world, root, {1100, 560}, {160, 140})->AddComponent<RawImage>()->texture = picture;
}

// Builds the benchmark town with its HUD and measures its frames; `report`
// adds the counters of its own once they are drawn. Skips where there is no
// offscreen OpenGL.
template <class Report>
void MeasureTown(benchmark::State& state, Report report) {
  World world;
  bench::OffscreenFrames drawing;
  if (!drawing.ready()) {
    state.SkipWithError("no offscreen OpenGL on this machine");
    return;
  }
  BuildTown(world);
  BuildHud(world);
  drawing.Measure(state, world, kStep);
  state.counters["items"] = drawing.renderer().sceneStats().items;
  report(drawing);
}

void TownFrames(benchmark::State& state) {
  Log::SetStderr(false);
  MeasureTown(state, [&](bench::OffscreenFrames& drawing) {
    state.counters["draw calls"] = drawing.renderer().sceneStats().drawCalls;
    state.counters["ui items"] = drawing.renderer().uiItems();
    state.counters["ui draw calls"] = drawing.renderer().uiDrawCalls();
  });
}

void PresetFrames(benchmark::State& state) {
  Log::SetStderr(false);
  if (!QualitySettings::LoadFile(SANDTOWN_SOURCE_DIR "/content/settings/quality.json")) {
    state.SkipWithError("content/settings/quality.json did not load");
    return;
  }
  const int level = static_cast<int>(state.range(0));
  QualitySettings::SetQualityLevel(level);
  QualitySettings::shadows = ShadowQuality::HardOnly;
  QualitySettings::SetRenderScale(static_cast<float>(state.range(1)) / 100);
  MeasureTown(state, [&](bench::OffscreenFrames& drawing) {
    state.SetLabel(QualitySettings::Current().name);
    state.counters["shadow casters"] = drawing.renderer().sceneStats().shadowCasters;
    state.counters["shadow map"] = QualitySettings::Current().shadowResolution;
    state.counters["msaa"] = QualitySettings::Current().antiAliasing;
  });
  QualitySettings::Reset();
}

}  // namespace

// Level, then the render scale in percent: 100 is the goal's full size, 75
// the menu's default resolution option.
BENCHMARK(PresetFrames)->ArgsProduct({{5, 6, 7, 8}, {100, 75}})->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(TownFrames)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(5.0);
BENCHMARK_MAIN();
