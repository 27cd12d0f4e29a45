// Costs of the engine core on its hot paths: frame calls of many behaviours,
// many pending invocations, and copying and destroying objects from a template.
// Every benchmark ends with a line "<what>: N items, X ns/item".
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine::bench {

class BenchTicker : public Behaviour {
  ENGINE_CLASS(BenchTicker, Behaviour)
 public:
  int frames = 0;
  int ticks = 0;
  void OnFrame() override { ++frames; }
  void Tick() { ++ticks; }
};
ENGINE_REGISTER(BenchTicker) { type.Field("frames", &BenchTicker::frames).Method("Tick", &BenchTicker::Tick); }

// A template part with a typical handful of fields, one pointing inside the tree.
class BenchPart : public Behaviour {
  ENGINE_CLASS(BenchPart, Behaviour)
 public:
  float speed = 1;
  int health = 100;
  std::string label = "part";
  Vec3 offset{0};
  Ref<SceneObject> target;
  std::vector<Ref<SceneObject>> wheels;
  void OnFrame() override { offset.x += speed; }
};
ENGINE_REGISTER(BenchPart) {
  type.Field("speed", &BenchPart::speed)
      .Field("health", &BenchPart::health)
      .Field("label", &BenchPart::label)
      .Field("offset", &BenchPart::offset)
      .Field("target", &BenchPart::target)
      .Field("wheels", &BenchPart::wheels);
}

namespace {

constexpr float kFrame = 1 / 60.0f;

void SetItems(benchmark::State& state, int64_t items) {
  state.counters["items"] = static_cast<double>(items);
  state.SetItemsProcessed(state.iterations() * items);
}

// 10,000 behaviours with frame calls: the cost of one frame, per behaviour.
void BehaviourFrameCalls(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  World world;
  for (int i = 0; i < count; ++i) world.CreateObject("ticker")->AddComponent<BenchTicker>();
  world.Frame(kFrame);  // starts
  for (auto _ : state) world.Frame(kFrame);
  SetItems(state, count);
}

// Spreads `count` one-shot invocations over `owners` components, due within one frame.
void Schedule(const std::vector<BenchTicker*>& owners, int count) {
  for (int i = 0; i < count; ++i)
    owners[static_cast<size_t>(i) % owners.size()]->Invoke("Tick", 0.09f * static_cast<float>(i % 1000) / 1000);
}

std::vector<BenchTicker*> MakeOwners(World& world, int owners) {
  std::vector<BenchTicker*> out;
  for (int i = 0; i < owners; ++i) {
    auto* t = world.CreateObject("owner")->AddComponent<BenchTicker>();
    t->SetEnabled(false);  // no frame calls: only the invocations count
    out.push_back(t);
  }
  return out;
}

// 100,000 pending invocations: scheduling them.
void InvocationsScheduled(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  World world;
  auto owners = MakeOwners(world, static_cast<int>(state.range(1)));
  for (auto _ : state) {
    Schedule(owners, count);
    state.PauseTiming();
    world.Frame(0.1f);
    state.ResumeTiming();
  }
  SetItems(state, count);
}

// 100,000 pending invocations: running them all when due.
void InvocationsRun(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  World world;
  auto owners = MakeOwners(world, static_cast<int>(state.range(1)));
  for (auto _ : state) {
    state.PauseTiming();
    Schedule(owners, count);
    state.ResumeTiming();
    world.Frame(0.1f);
  }
  if (world.invoker().PendingCount() != 0) state.SkipWithError("invocations left over");
  SetItems(state, count);
}

// A crate with a lid and a wheel; the root's part points at both children.
SceneObject* MakeTemplate(World& world) {
  SceneObject* crate = world.CreatePrototype("crate");
  for (const char* name : {"lid", "wheel"}) {
    SceneObject* child = world.CreatePrototype(name);
    child->transform().SetParent(&crate->transform(), false);
    child->AddComponent<BenchPart>()->target = crate;
  }
  auto* part = crate->AddComponent<BenchPart>();
  part->target = &crate->transform().GetChild(0)->object();
  part->wheels = {part->target, &crate->transform().GetChild(1)->object()};
  crate->AddComponent<BenchTicker>();
  return crate;
}

std::vector<SceneObject*> CopyMany(World& world, const SceneObject& original, int count) {
  std::vector<SceneObject*> copies;
  copies.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i)
    copies.push_back(world.Instantiate(original, Vec3(static_cast<float>(i % 100), 0, static_cast<float>(i / 100)),
                                       math::Identity()));
  return copies;
}

// Copying 10,000 objects from a template (each a tree of 3 objects, 4 components).
void TemplateCopies(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  World world;
  SceneObject* crate = MakeTemplate(world);
  for (auto _ : state) {
    auto copies = CopyMany(world, *crate, count);
    state.PauseTiming();
    for (SceneObject* o : copies) world.Destroy(o);
    world.Frame(kFrame);
    state.ResumeTiming();
  }
  SetItems(state, count);
}

// Destroying those 10,000 copies (effective at the end of the frame).
void TemplateCopiesDestroyed(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  World world;
  SceneObject* crate = MakeTemplate(world);
  for (auto _ : state) {
    state.PauseTiming();
    auto copies = CopyMany(world, *crate, count);
    world.Frame(kFrame);  // started and past their first frame
    state.ResumeTiming();
    for (SceneObject* o : copies) world.Destroy(o);
    world.Frame(kFrame);
  }
  if (world.AllObjects().size() != 3) state.SkipWithError("copies left over");
  SetItems(state, count);
}

// The console lines asked of every benchmark: items and nanoseconds per item.
class ItemReporter : public benchmark::ConsoleReporter {
 public:
  ItemReporter() : ConsoleReporter(OO_Tabular) {}  // plain text: the lines are read by scripts too
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      auto items = run.counters.find("items");
      if (run.error_occurred || items == run.counters.end() || items->second.value <= 0) continue;
      double ns = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e9;
      lines_.push_back(run.report_label + ": " + std::to_string(static_cast<long long>(items->second.value)) +
                       " items, " + Format(ns / items->second.value) + " ns/item");
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    for (const std::string& line : lines_) std::printf("%s\n", line.c_str());
  }

 private:
  static std::string Format(double v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.1f", v);
    return buffer;
  }
  std::vector<std::string> lines_;
};

void Register(const char* label, void (*fn)(benchmark::State&), std::vector<int64_t> args) {
  benchmark::RegisterBenchmark(label, [fn, label](benchmark::State& state) {
    fn(state);
    state.SetLabel(label);
  })->Args(args)->Unit(benchmark::kMicrosecond);
}

}  // namespace
}  // namespace engine::bench

int main(int argc, char** argv) {
  using namespace engine::bench;
  Register("behaviour frame calls", BehaviourFrameCalls, {10000});
  Register("invocations scheduled", InvocationsScheduled, {100000, 1000});
  Register("invocations run when due", InvocationsRun, {100000, 1000});
  Register("invocations run when due, 10 owners", InvocationsRun, {100000, 10});
  Register("template copies", TemplateCopies, {10000});
  Register("template copies destroyed", TemplateCopiesDestroyed, {10000});
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  ItemReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
