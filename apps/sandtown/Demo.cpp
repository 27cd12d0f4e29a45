#include "apps/sandtown/Demo.h"

#include <iomanip>
#include <sstream>

#include "engine/console/Console.h"
#include "engine/content/SceneManager.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/core/Transform.h"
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
// demo hands over.
void Demo::OnTown() {
  if (Loading()) return;
  if (!townReady_) {
    townReady_ = true;
    Step("town ready");
    return;
  }
  FlyOver();
}

// With a player in the town the demo walks it up the street; without one the
// free camera flies its loop. After each leg it reports where the view is.
void Demo::FlyOver() {
  engine::SceneObject* player = engine::World::Current().FindWithTag("Player");
  if (player && legsFlown_ == 0 && !walking_) {
    walking_ = true;
    console_.Submit("axis Vertical 1", "demo");
  }
  if (engine::Time::frameCount() - stepFrame_ < kFramesPerLeg) return;
  engine::Camera* camera = engine::Camera::main();
  if (!player && !camera) {
    Step("no camera in the town");
    done_ = true;
    return;
  }
  engine::Vec3 p = player ? player->transform().position() : camera->transform().position();
  std::ostringstream line;
  line << std::fixed << std::setprecision(0) << (player ? "walking up the street at " : "flying over the streets at ")
       << p.x << " " << p.y << " " << p.z;
  Step(line.str());
  if (++legsFlown_ >= kFlyLegs) {
    if (walking_) console_.Submit("axis Vertical 0", "demo");
    done_ = true;
  }
}

}  // namespace sandtown
