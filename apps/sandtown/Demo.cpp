#include "apps/sandtown/Demo.h"

#include <iomanip>
#include <sstream>

#include "apps/sandtown/Options.h"
#include "engine/console/Console.h"
#include "engine/content/ContentRoot.h"
#include "engine/content/SceneManager.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/core/Transform.h"
#include "engine/core/Tags.h"
#include "game/economy/ProgressManager.h"
#include "game/scenes/Loader.h"

namespace sandtown {

using engine::SceneManager;

namespace {
bool Loading() { return game::Loader::Instance && game::Loader::Instance->IsLoading; }
}  // namespace

void Demo::Update() {
  if (done_ || console_.Busy()) return;
  if (SceneChanged() && sceneIndex_ < 0) {
    done_ = true;  // a named sub-scene as the start has no road to follow
    return;
  }
  if (pressedPlay_ && !sawLoading_ && Loading()) {
    sawLoading_ = true;
    Step("loading screen");
  }
  if (sceneIndex_ == kMenuScene) OnMenu();
  if (sceneIndex_ == kTownScene) OnTown();
  if (!done_ && engine::Time::frameCount() - stepFrame_ > kStepTimeoutFrames) {
    engine::Log::Error("demo: nothing happened for ", kStepTimeoutFrames, " frames in scene ", sceneIndex_);
    done_ = true;
  }
}

void Demo::Step(const std::string& line) {
  console_.Print(line);
  stepFrame_ = engine::Time::frameCount();
}

// Prints the active scene when it is a new one.
bool Demo::SceneChanged() {
  engine::Scene* scene = SceneManager::GetActiveScene();
  if (!scene || scene->buildIndex() == sceneIndex_) return false;
  sceneIndex_ = scene->buildIndex();
  sceneFrame_ = engine::Time::frameCount();
  Step("scene " + std::to_string(sceneIndex_) + " " + scene->name());
  return true;
}

void Demo::OnMenu() {
  if (pressedPlay_ || engine::Time::frameCount() - sceneFrame_ < kFramesOnMenu) return;
  if (!game::ProgressManager::Instance) {
    engine::Log::Error("demo: the menu runs without the boot object; start from scene 0 or 1");
    done_ = true;
    return;
  }
  pressedPlay_ = true;
  Step("press play");
  console_.Submit("call ProgressManager.LoadGameScene", "demo");
}

// The town is playable once the loading screen is gone; this is where the
// demo hands over: to the tour with a player, else to the fly-over.
void Demo::OnTown() {
  if (Loading()) return;
  if (!townReady_) {
    townReady_ = true;
    Step("town ready");
    return;
  }
  if (touring_) {
    done_ = true;  // the console has run the whole tour
    return;
  }
  if (engine::World::Current().FindWithTag(engine::tags::kPlayer))
    StartTour();
  else
    FlyOver();
}

// Queues the tour's lines; the console runs them, printing as it goes.
void Demo::StartTour() {
  touring_ = true;
  // Lines are named as the content file, not as where this machine keeps it.
  const std::string name = engine::ContentRoot::DisplayName(kTourFile);
  std::vector<CommandLineInput> lines;
  auto path = engine::ContentRoot::Resolve(kTourFile);
  if (!path || !ReadScript(*path, lines)) {
    engine::Log::Error("demo: cannot read ", name);
    done_ = true;
    return;
  }
  for (CommandLineInput& line : lines) console_.Submit(std::move(line.text), name + line.source.substr(path->size()));
}

// Without a player the free camera flies its loop; after each leg the demo
// reports where the view is.
void Demo::FlyOver() {
  if (engine::Time::frameCount() - stepFrame_ < kFramesPerLeg) return;
  engine::Camera* camera = engine::Camera::main();
  if (!camera) {
    Step("no camera in the town");
    done_ = true;
    return;
  }
  engine::Vec3 p = camera->transform().position();
  std::ostringstream line;
  line << std::fixed << std::setprecision(0) << "flying over the streets at " << p.x << " " << p.y << " " << p.z;
  Step(line.str());
  if (++legsFlown_ >= kFlyLegs) done_ = true;
}

}  // namespace sandtown
