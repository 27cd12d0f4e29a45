// Crowds wandering a 500 x 500 town: a grid of blocks (buildings and a few
// parks) ringed by raised pavements, roads between them with crossings. People
// keep to pavements and crossings, traffic to the roads. Prints the cost of one
// crowd update in milliseconds, in total and per agent.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/platform/Paths.h"

namespace {

using namespace engine;

constexpr float kTown = 500;
constexpr float kBlock = 50;  // block pitch: 40 of pavement and building, 10 of road
constexpr float kRoad = 10;
constexpr int kBlocks = static_cast<int>(kTown / kBlock);
constexpr float kStep = 1.0f / 60;

struct Town {
  World world;
  NavMeshSystem* nav = nullptr;
  std::mt19937 random{20240601};
};
Town* town = nullptr;

void Piece(Vec3 center, Vec3 size, NavArea area, bool walkable) {
  SceneObject* o = town->world.CreateObject("piece");
  o->transform().SetPosition(center);
  auto* g = o->AddComponent<NavGeometry>();
  g->size = size;
  g->area = area;
  g->walkable = walkable;
}

// Top at `top`, one metre thick.
void Slab(float x, float z, float sx, float sz, float top, NavArea area) {
  Piece({x, top - 0.5f, z}, {sx, 1, sz}, area, true);
}

void BuildTown() {
  Slab(kTown / 2, kTown / 2, kTown, kTown, 0, NavArea::Road);
  std::bernoulli_distribution park(0.2);
  float side = kBlock - kRoad;
  for (int i = 0; i < kBlocks; ++i) {
    for (int j = 0; j < kBlocks; ++j) {
      float x = (static_cast<float>(i) + 0.5f) * kBlock, z = (static_cast<float>(j) + 0.5f) * kBlock;
      Slab(x, z, side, side, 0.15f, NavArea::Pavement);
      if (park(town->random))
        Slab(x, z, side - 6, side - 6, 0.3f, NavArea::Walkable);
      else
        Piece({x, 4.15f, z}, {side - 6, 8, side - 6}, NavArea::NotWalkable, false);
      // Crossings to the next block east and north.
      if (i + 1 < kBlocks) Slab(x + kBlock / 2, z, kRoad, 3, 0.01f, NavArea::Walkable);
      if (j + 1 < kBlocks) Slab(x, z + kBlock / 2, 3, kRoad, 0.01f, NavArea::Walkable);
    }
  }
}

// A random point on a pavement ring, or in the middle of a road lane, of a
// block up to two blocks away from `near` (anywhere in town when `near` is off it).
Vec3 RandomTarget(bool traffic, Vec3 near = Vec3(-1)) {
  auto pick = [](float at) {
    if (at < 0) return std::uniform_int_distribution<int>(0, kBlocks - 1)(town->random);
    int home = static_cast<int>(at / kBlock);
    return std::uniform_int_distribution<int>(std::max(home - 2, 0), std::min(home + 2, kBlocks - 1))(town->random);
  };
  std::uniform_real_distribution<float> along(2, kBlock - kRoad - 2);
  std::uniform_int_distribution<int> side(0, 3);
  float x0 = static_cast<float>(pick(near.x)) * kBlock + kRoad / 2;
  float z0 = static_cast<float>(pick(near.z)) * kBlock + kRoad / 2;
  float t = along(town->random), inset = traffic ? -kRoad / 2 : 1.5f;
  float far = kBlock - kRoad - inset, y = traffic ? 0 : 0.15f;
  switch (side(town->random)) {
    case 0: return {x0 + t, y, z0 + inset};
    case 1: return {x0 + t, y, z0 + far};
    case 2: return {x0 + inset, y, z0 + t};
    default: return {x0 + far, y, z0 + t};
  }
}

void Wander(benchmark::State& state) {
  int count = static_cast<int>(state.range(0));
  std::vector<NavAgent*> agents;
  std::vector<bool> traffic;
  for (int i = 0; i < count; ++i) {
    bool car = i % 7 == 0;
    SceneObject* o = town->world.CreateObject("agent");
    o->transform().SetPosition(RandomTarget(car));
    auto* a = o->AddComponent<NavAgent>();
    a->areaMask = car ? NavAreaBit(NavArea::Road) : NavAreaBit(NavArea::Pavement) | NavAreaBit(NavArea::Walkable);
    a->speed = car ? 8 : 2;
    a->radius = car ? 1.2f : 0.4f;
    agents.push_back(a);
    traffic.push_back(car);
  }
  // Like the people of the town: a new random target on arrival, checked every 0.1 s.
  int update = 0, arrivals = 0;
  auto retarget = [&] {
    if (update++ % 6 != 0) return;
    for (size_t i = 0; i < agents.size(); ++i)
      if (!agents[i]->pathPending() && agents[i]->remainingDistance() < 1)
        arrivals += agents[i]->SetDestination(RandomTarget(traffic[i], agents[i]->transform().position()));
  };
  for (int i = 0; i < 120; ++i) retarget(), town->nav->UpdateCrowd(kStep);  // spread out first
  arrivals = 0;

  double total = 0;
  for (auto _ : state) {
    retarget();
    auto start = std::chrono::steady_clock::now();
    town->nav->UpdateCrowd(kStep);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(seconds);
    total += seconds;
  }
  double ms = total * 1000 / static_cast<double>(state.iterations());
  state.counters["agents"] = town->nav->crowdAgentCount();
  state.counters["ms/update"] = ms;
  state.counters["us/agent"] = ms * 1000 / count;
  // Sanity: agents reach their targets, and few wait for the crowd's path planner.
  state.counters["arrivals/s"] = arrivals / (static_cast<double>(state.iterations()) * kStep);
  state.counters["waiting%"] = 100.0 * static_cast<double>(std::count_if(agents.begin(), agents.end(),
      [](const NavAgent* a) { return a->pathPending(); })) / count;
  for (NavAgent* a : agents) town->world.DestroyImmediate(&a->object());
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  Log::SetStderr(false);
  std::string data = (std::filesystem::temp_directory_path() / "sandtown-bench-nav").string();
  Paths::SetDataDir(data);  // the tile cache survives between runs
  town = new Town;
  town->nav = &NavMeshSystem::Attach(town->world);
  NavCrowdSettings crowd;
  crowd.maxAgents = 2048;
  town->nav->SetCrowdSettings(crowd);
  BuildTown();
  auto start = std::chrono::steady_clock::now();
  town->nav->SyncScenes();
  double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  const NavBakeStats& stats = town->nav->bakeStats();
  std::printf("town %.0f x %.0f: %d tiles (%d baked, %d from the cache in %s) in %.0f ms\n", kTown, kTown,
              town->nav->tileCount(), stats.tilesBaked, stats.tilesFromCache, data.c_str(), ms);

  for (int count : {100, 1000, 2000})
    benchmark::RegisterBenchmark("NavCrowdUpdate", Wander)->Arg(count)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  NavMeshSystem::Detach(town->world);
  delete town;
  return 0;
}
