/*
 * Switches a vehicle on and off from a separate proxy that copies its pose. The timer runs SetPos,
 * which moves the proxy and then tests the distance, while the visibility callbacks keep InView.
 * The timer needs InView to switch a vehicle on, but distance alone is enough to switch it off.
 */
#include "game/population/CarCuller.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "game/controls/MobileInputGet.h"
#include "game/core/GameManager.h"
#include "game/population/AIManager.h"

namespace game {
namespace {

constexpr float kPeriod = 0.1f;

float DrivablesDist() { return AIManager::Instance ? static_cast<float>(AIManager::Instance->drivablesDist) : 100.0f; }

}  // namespace

ENGINE_REGISTER(CarCuller) {
  using Self = CarCuller;
  type.Field("car", &Self::car)
      .Field("InView", &Self::InView)
      .Field("IsCart", &Self::IsCart)
      .Method("SetPos", &Self::SetPos)
      .Method("CheckDistance", &Self::CheckDistance);
}

void CarCuller::OnStart() {
  InvokeRepeating("SetPos", kPeriod, kPeriod);
  // A culled vehicle starts off and shows only once its proxy is seen nearby;
  // the proxy goes to it at once, lest it be seen where it was made.
  if (!car) return;
  Follow();
  car->SetActive(false);
}

void CarCuller::Follow() {
  transform().SetPosition(car->transform().position());
  transform().SetRotation(car->transform().rotation());
}

// Without a game manager this reads 0, so the vehicle counts as near.
float CarCuller::FromPlayer() const {
  GameManager* gm = GameManager::Instance;
  return gm ? gm->DistanceFromPlayer(transform().position()) : 0;
}

bool CarCuller::IsCarAtHand() const {
  GameManager* gm = GameManager::Instance;
  return gm && gm->carToDrive && car && &gm->carToDrive->object() == car.Get();
}

void CarCuller::SetPos() {
  if (car) Follow();
  CheckDistance();
}

void CarCuller::CheckDistance() {
  if (!car) return;
  // With a limit of 100, a car at 99 comes on only if seen, and one at 100 goes off even if seen.
  if (FromPlayer() < DrivablesDist()) {
    if (InView && !car->activeSelf()) car->SetActive(true);
  } else if (car->activeSelf()) {
    car->SetActive(false);
  }
}

void CarCuller::OnVisible() {
  if (car && FromPlayer() < DrivablesDist()) car->SetActive(true);
  InView = true;
}

void CarCuller::OnInvisible() {
  // Returning before InView is cleared leaves the cart marked as seen, so CheckDistance can still
  // switch it on.
  if (IsCart && FromPlayer() < kCartKeepDistance) return;
  if (car && !IsCarAtHand()) car->SetActive(false);
  InView = false;
}

}  // namespace game
