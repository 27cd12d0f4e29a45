/*
 * Runs the loading screen and the scene change behind it. StartLoading draws a random background
 * and figure, raises IsLoading and starts a sequence that waits before requesting the scene.
 * Meanwhile OnFrame moves the canvas alpha and music volume towards whatever IsLoading asks for.
 * Nothing here lowers that flag, so the screen stays up until other code, such as FirstLoad,
 * clears it.
 */
#include "game/scenes/Loader.h"

#include "engine/audio/AudioSource.h"
#include "engine/content/SceneManager.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/CanvasGroup.h"

namespace game {

using engine::Vec3;

ENGINE_REGISTER(Loader) {
  type.Field("group", &Loader::group)
      .Field("backgrounds", &Loader::backgrounds)
      .Field("vorns", &Loader::vorns)
      .Field("loadingIcon", &Loader::loadingIcon)
      .Field("slideSpeed", &Loader::slideSpeed)
      .Field("backR", &Loader::backR)
      .Field("backG", &Loader::backG)
      .Field("vorn", &Loader::vorn)
      .Field("IsLoading", &Loader::IsLoading)
      .Field("aud", &Loader::aud)
      .Method("StartLoading", &Loader::StartLoading)
      .Method("SelectScene", &Loader::SelectScene);
}

namespace {
constexpr float kFadeRate = 10;       // canvas alpha per second
constexpr float kMusicRate = 1;       // music volume per second
constexpr float kShrinkRate = 0.01f;  // background scale per second
constexpr float kIconSpeed = 200;     // degrees per second
constexpr float kFigureStartX = -265;

// An empty list gives a null reference, which is why the callers test the result.
engine::Ref<engine::SceneObject> Pick(const std::vector<engine::Ref<engine::SceneObject>>& from) {
  return from.empty() ? nullptr : engine::Random::Element(from);
}
}  // namespace

void Loader::OnCreate() {
  Instance = this;
  Provide(*this);
  group = GetComponentInChildren<engine::CanvasGroup>(true);
  aud = GetComponent<engine::AudioSource>();
}

void Loader::OnStart() { SelectScene(); }

void Loader::OnDestroy() {
  // Clears the shared pointer only if it still refers to this loader, so destroying another one
  // leaves it intact.
  if (Instance == this) Instance = nullptr;
  Withdraw();
}

// Hides the old pair before drawing, since both picks are about to be overwritten. Scale, rotation
// and the figure's x are reset because Animate changes them while a load is shown.
void Loader::SelectScene() {
  if (backG) backG->SetActive(false);
  if (vorn) vorn->SetActive(false);
  backG = Pick(backgrounds);
  vorn = Pick(vorns);
  if (backG) {
    backG->transform().SetLocalScale(Vec3(1));
    backG->transform().SetLocalRotation(engine::math::Identity());
    backG->SetActive(true);
  }
  if (vorn) {
    Vec3 p = vorn->transform().localPosition();
    vorn->transform().SetLocalPosition(Vec3(kFigureStartX, p.y, p.z));
    vorn->SetActive(true);
  }
}

void Loader::StartLoading(int index, int delay) {
  // A request made during a load is dropped, so the first scene index wins and only one sequence
  // runs.
  if (IsLoading) return;
  SelectScene();
  IsLoading = true;
  if (aud) {
    aud->Stop();
    aud->Play();
  }
  engine::Log::Info("loading scene ", index, " in ", delay, " s");
  StartSequence(LoadAfter(index, delay));
}

engine::Sequence Loader::LoadAfter(int index, int delay) {
  co_await engine::WaitSeconds(static_cast<float>(delay));
  auto load = engine::SceneManager::LoadSceneAsync(index, engine::LoadMode::Single);
  co_await engine::WaitFor(load);
}

// At these rates the screen fades fully in 0.1 s and the music in 1 s. Both also run while not
// loading, which is what fades them out again.
void Loader::OnFrame() {
  float dt = engine::Time::deltaTime();
  if (group) group->alpha = engine::math::MoveTowards(group->alpha, IsLoading ? 1.0f : 0.0f, kFadeRate * dt);
  if (aud) aud->volume = engine::math::MoveTowards(aud->volume, IsLoading ? 1.0f : 0.0f, kMusicRate * dt);
  if (IsLoading) Animate(dt);
}

void Loader::Animate(float dt) {
  if (vorn) {
    engine::Transform& t = vorn->transform();
    t.SetPosition(t.position() + t.right() * (slideSpeed * dt));
  }
  if (backG) {
    engine::Transform& t = backG->transform();
    // Shrinking stops at 0.8, however long the load takes.
    t.SetLocalScale(engine::math::MoveTowards(t.localScale(), Vec3(0.8f), kShrinkRate * dt));
    t.Rotate(backR * dt, engine::Space::Self);
  }
  if (loadingIcon) loadingIcon->transform().Rotate(Vec3(0, 0, kIconSpeed * dt), engine::Space::Self);
}

}  // namespace game
