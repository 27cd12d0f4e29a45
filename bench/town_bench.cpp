// The real town, headless, with its real walkers: every person wanders
// between walk targets on its own timers and rays, and two police officers
// chase the player, who stands still (and does not die). Prints milliseconds
// per simulated frame at 60 Hz after a warm-up, rendering excluded (the
// visibility of the figures, which switches their animation, is included), and
// how many walkers moved more than a metre over the measured frames.
//
//   bench_town_bench [--frames N] [--warmup N] [--render] [WALKERS ...]
//
// Without walker counts: the default town (its own 15 walkers), then 1,000 and
// 2,000 walkers, all kept switched on, each run with 200 loose props and the
// town's traffic (the light, pace and traffic cars switched on are printed).
// With --render every frame is also drawn offscreen at 1280 x 720 from the
// player's view with the HUD, and frames per second are printed (goal: 60 or
// more with Mesa's software renderer); without walker counts it draws the
// default town only.
//
// Instruction counts of the measured frames alone (the warm-up, where the props
// still settle, left out):
//   valgrind --tool=callgrind --collect-atstart=no bench_town_bench --frames 60 1000
#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_TOGGLE_COLLECT
#endif

#include "bench/OffscreenFrames.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/content/BuildList.h"
#include "engine/content/SceneManager.h"
#include "engine/content/Template.h"
#include "engine/core/Invoker.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/particles/ParticleSystemManager.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Paths.h"
#include "engine/render/VisibilitySystem.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/vehicles/FollowAI.h"
#include "game/player/PlayerController.h"
#include "game/population/AIManager.h"
#include "game/population/Car_AI.h"
#include "game/population/ManAI.h"

namespace {

using namespace engine;
using game::AIManager;

constexpr float kFrame = 1.0f / 60;
constexpr int kProps = 200;
constexpr int kDefaultTown = 15;  // the walkers the town makes itself
const char* const kPropTemplates[] = {"templates/town/crate.json", "templates/town/barrel.json",
                                      "templates/town/bin.json", "templates/town/cone.json"};

struct Settings {
  int frames = 600;
  int warmup = 300;
  bool render = false;
  std::vector<int> walkers;
};


// The engine services of the game, without a window and with silent audio.
struct Town {
  World world;
  UiEventSystem ui{world};
  AudioSystem audio{world, std::make_unique<NullAudioBackend>()};
  AnimationSystem animation{world};
  ParticleSystemManager particles{world};

  Town() {
    SceneManager::Attach(world);
    PhysicsWorld::Attach(world);
    NavMeshSystem::Attach(world);  // the crowd grows with the walkers, as in the game
    VisibilitySystem::Attach(world);
    SceneManager::LoadNow("Town");
    for (const BuildEntry& d : BuildList::Current().subScenes()) SceneManager::LoadNow(d.name, LoadMode::Additive);
  }
  ~Town() {
    NavMeshSystem::Detach(world);
    SceneManager::Detach(world);
  }
};

void ScatterProps(const AIManager& people) {
  for (int i = 0; i < kProps; ++i) {
    TemplateRef prop = Template::Load(kPropTemplates[i % 4]);
    const auto& near = Random::Element(people.manTargets);
    if (!prop || !near) continue;
    Vec3 at = near->transform().position() + Vec3(Random::Float(-6, 6), 1.5f, Random::Float(-6, 6));
    prop->Instantiate(at, math::Identity());
  }
}

// Brings the town to `walkers` walkers, all kept on, and sends two officers.
AIManager* Populate(Town& town, int walkers) {
  town.world.Frame(kFrame);  // the managers start and make the town's own walkers
  auto* people = town.world.FindObjectOfType<AIManager>();
  auto* player = town.world.FindObjectOfType<game::PlayerController>();
  if (!people || !player) return nullptr;
  player->health = 1 << 30;  // beaten all along, never dead
  if (walkers > kDefaultTown) people->aiPeopleDist = people->ini_aiPeopleDist = 100000;
  for (int i = kDefaultTown; i < walkers; ++i) people->SpawnAIManRandomPos();
  people->SpawnPoPos(2);
  ScatterProps(*people);
  return people;
}

// The main thread's processor time: on a shared machine the clock also counts
// the time other programs took the processor away.
double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

double Run(const Settings& settings, int walkers) {
  Random::Seed(11);
  Town town;
  AIManager* people = Populate(town, walkers);
  if (!people) {
    std::fprintf(stderr, "the town has no population manager or no player\n");
    std::exit(1);
  }
  std::unique_ptr<bench::OffscreenFrames> drawing;
  if (settings.render) {
    drawing = std::make_unique<bench::OffscreenFrames>();
    if (!drawing->ready()) {
      std::fprintf(stderr, "no offscreen OpenGL on this machine: nothing to draw with\n");
      std::exit(1);
    }
  }
  auto frame = [&] {
    town.world.Frame(kFrame);
    if (drawing) drawing->Draw(town.world);
  };
  for (int i = 0; i < settings.warmup; ++i) frame();
  std::vector<std::pair<Ref<SceneObject>, Vec3>> before;
  for (const auto& p : people->alivePeople)
    if (p) before.emplace_back(p, p->transform().position());
  auto start = std::chrono::steady_clock::now();
  double cpuStart = ThreadCpuMs();
  CALLGRIND_TOGGLE_COLLECT;  // the measured frames only, under valgrind --collect-atstart=no
  for (int i = 0; i < settings.frames; ++i) frame();
  CALLGRIND_TOGGLE_COLLECT;
  double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  double cpu = ThreadCpuMs() - cpuStart;
  if (drawing)
    std::printf("drawn at %d x %d with the HUD: %.1f frames per second (%d scene items, %d draw calls); ",
                bench::OffscreenFrames::kWidth, bench::OffscreenFrames::kHeight, 1000.0 * settings.frames / ms,
                drawing->renderer().sceneStats().items, drawing->renderer().sceneStats().drawCalls);
  int moved = 0;  // more than a metre over the measured frames
  for (const auto& [p, at] : before)
    if (p && glm::distance(p->transform().position(), at) > 1) ++moved;
  int active = 0, seen = 0;
  for (const auto& p : people->alivePeople) {
    if (!p || !p->activeInHierarchy()) continue;
    ++active;
    if (auto* man = p->GetComponent<game::ManAI>(); man && man->rig && man->rig->activeSelf()) ++seen;
  }
  auto* nav = NavMeshSystem::Find(town.world);
  std::printf("traffic: %zu light and pace cars, %zu traffic cars on of %zu; ",
              town.world.FindObjectsOfType<game::Car_AI>().size(), town.world.FindObjectsOfType<engine::FollowAI>().size(),
              people->aiCars.size());
  std::printf("%5d walkers (%d on, %d seen, %d in the crowd, %d moved over a metre), %d props: %.3f ms per frame "
              "(%.3f ms of the clock; %d frames; %zu invocations pending)\n",
              static_cast<int>(people->alivePeople.size()), active, seen, nav ? nav->crowdAgentCount() : 0, moved, kProps,
              cpu / settings.frames, ms / settings.frames, settings.frames, town.world.invoker().PendingCount());
  std::fflush(stdout);
  return cpu / settings.frames;
}

Settings Parse(int argc, char** argv) {
  Settings s;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--frames" && i + 1 < argc)
      s.frames = std::atoi(argv[++i]);
    else if (arg == "--warmup" && i + 1 < argc)
      s.warmup = std::atoi(argv[++i]);
    else if (arg == "--render")
      s.render = true;
    else
      s.walkers.push_back(std::atoi(arg.c_str()));
  }
  if (s.walkers.empty()) s.walkers = s.render ? std::vector<int>{kDefaultTown} : std::vector<int>{kDefaultTown, 1000, 2000};
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  Settings settings = Parse(argc, argv);
  Log::SetStderr(false);
  Paths::SetDataDir((std::filesystem::temp_directory_path() / "sandtown-bench-town").string());  // tile cache
  std::vector<std::pair<int, double>> results;
  for (int walkers : settings.walkers) results.emplace_back(walkers, Run(settings, walkers));
  for (size_t i = 1; i < results.size(); ++i)
    std::printf("%d -> %d walkers: %.2f times the time\n", results[i - 1].first, results[i].first,
                results[i].second / results[i - 1].second);
  return 0;
}
