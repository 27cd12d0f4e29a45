/*
 * Links a person's figure to the ManAI on its direct parent. OnCreate collects the person and the
 * material first, because OnStart needs both to dress the figure. After that the visibility
 * callbacks pass straight to the person's Optimize. Removal is a separate path: CheckNDestroy
 * tests the distance and hands over to DestroyMe, which also asks AIManager for a new walker.
 */
#include "game/population/Culler.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/nav/NavAgent.h"
#include "engine/render/FigureRenderer.h"
#include "engine/render/Material.h"
#include "engine/ui/Texture.h"
#include "game/core/GameManager.h"
#include "game/fx/FxManager.h"
#include "game/population/AIManager.h"
#include "game/population/ManAI.h"

namespace game {
namespace {

constexpr float kDespawnDistance = 40;

}  // namespace

ENGINE_REGISTER(Culler) {
  using Self = Culler;
  type.Field("man", &Self::man)
      .Field("root", &Self::root)
      .Field("mesh", &Self::mesh)
      .Method("ChangeClothes", &Self::ChangeClothes)
      .Method("CheckNDestroy", &Self::CheckNDestroy)
      .Method("DestroyMe", &Self::DestroyMe);
}

void Culler::OnCreate() {
  mesh = GetComponent<engine::FigureRenderer>();
  mats.clear();
  // mats holds plain pointers and owns nothing; the material belongs to the renderer.
  if (mesh) mats.push_back(&mesh->material());
  if (engine::Transform* parent = transform().parent()) man = parent->object().GetComponent<ManAI>();
}

void Culler::OnStart() {
  if (man && man->Randomise) ChangeClothes();
  // Out of sight until the figure is first seen: far away, the crowd steps it less often.
  if (man && !man->IsPolice && man->agent && mesh && !mesh->isVisible()) man->agent->inSight = false;
}

void Culler::ChangeClothes() {
  if (!man || man->IsPolice || !FxManager::Instance) return;
  // The suit is drawn once, before the loop, so that all the materials match. If none is
  // available, the figure keeps its present texture.
  std::shared_ptr<engine::Texture> suit = FxManager::Instance->GetRandomSuit();
  if (!suit) return;
  for (const auto& material : mats)
    if (material) material->SetTexture("_MainTex", suit->name);
}

void Culler::OnVisible() {
  if (man) man->Optimize(true);
}

void Culler::OnInvisible() {
  if (man) man->Optimize(false);
}

void Culler::CheckNDestroy() {
  GameManager* gm = GameManager::Instance;
  // Without a root bone, the figure's own position is measured instead.
  engine::SceneObject* body = root ? root.Get() : &object();
  if (gm && gm->DistanceFromPlayer(body->transform().position()) > kDespawnDistance) DestroyMe();
}

// No distance is tested here, so a direct call removes the person even beside the player. A fallen
// officer gets no replacement.
void Culler::DestroyMe() {
  if (!man) return;
  world().Destroy(&man->object());
  if (!man->IsPolice && AIManager::Instance) AIManager::Instance->SpawnAIManRandomPos();
}

}  // namespace game
