#pragma once
// The world manager of the town: the hub through which everything reaches the
// player, the weapon handler and the vehicle at hand; it holds the wanted
// level, the world marker with its guiding arrow, the pools and queues of
// thrown and broken things, the vehicle templates for ordering and the cheat
// flags. Explosions, vehicle entry, ordering and cheats are further methods of
// this same component.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/content/Template.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class HeliController;
class HoverWheel;
class RigidBody;
class SceneObject;
class Transform;
}  // namespace engine

namespace game {

class BasicCameraInput;
class CameraControl;
class CameraSmoothFollow;
class MobileInputGet;
class PlayerController;
class Shooter;

class GameManager : public engine::Behaviour {
  ENGINE_CLASS(GameManager, engine::Behaviour)

 public:
  /// A pending vehicle order.
  using CarOrder = std::function<void()>;

  static inline engine::Ref<GameManager> Instance;

  engine::TemplateRef grenade;
  engine::TemplateRef snowBall;
  engine::TemplateRef cash;
  engine::TemplateRef cullerCube;
  engine::TemplateRef bulletMark;
  int grenadeForce = 500;
  int grenadeRadius = 10;
  int totalBulletMarks = 10;
  int totalSnowBalls = 10;
  engine::Ref<PlayerController> player;
  engine::Ref<Shooter> shooter;
  std::vector<engine::Ref<engine::SceneObject>> activeGrenades;
  std::vector<engine::Ref<engine::SceneObject>> bulletDecals;
  std::vector<engine::Ref<engine::SceneObject>> snowBalls;
  std::vector<engine::Ref<engine::SceneObject>> fences;
  std::vector<engine::Ref<engine::RigidBody>> grabRbs;
  engine::Ref<MobileInputGet> carToDrive;
  engine::Ref<engine::HeliController> heliToDrive;
  engine::Ref<CameraControl> carCam;
  bool InTheCar = false;
  bool ShowMarker = false;
  bool UnlimitedNos = false;
  engine::TemplateRef O_driftCar, O_Lambo, O_Rampy, O_Buggati, O_Kart, O_Quad, O_Skate, O_MuscleCar,
      O_Delorean, O_Sanchez, O_Cycle, O_Formula, O_Chair, O_Thanos, O_Santa;
  std::vector<engine::TemplateRef> garageCars;
  engine::Ref<engine::SceneObject> ferrisWheelCam;
  engine::Ref<engine::SceneObject> worldArrow;
  engine::Ref<engine::SceneObject> worldMarker;
  engine::Vec3 playerArrowOffset{0};
  engine::Vec3 carArrowOffset{0};
  int wantedLevel = 0;
  engine::Ref<CameraSmoothFollow> heliCam;
  CarOrder currentOrder;
  std::vector<std::string> cheatCodes;
  std::vector<engine::Ref<engine::HoverWheel>> hoverWheels;  // the hover car's wheels
  int firstLoad = 0;
  int nextBulletMark = 0;
  int nextsnowBall = 0;
  std::vector<int> ballToRem;
  engine::TemplateRef CarToSpawn;
  engine::Ref<BasicCameraInput> carCamInput;
  int scareMask = -1;  // layers searched when scaring people
  bool CanPlayRunMusic = true;

  /// Shows or hides the world marker and its arrow, with a blip or a thud.
  void ActivateMarker(bool active);
  /// Raises the wanted level by one (up to 5) and sends two officers.
  void WantedLevelUp();
  /// Lowers the wanted level by one.
  void WantedLevelDown();
  /// Jumps to level 5 and sends police up to ten officers.
  void SetWantedLevel_Max();
  /// Straight-line distance from the player (or the vehicle driven) to `pos`.
  float DistanceFromPlayer(engine::Vec3 pos) const;
  /// The player's transform, or null while there is no player.
  engine::Transform* PlayerTransform() const;
  /// The player's hands hold a body (grabbed, to be thrown).
  bool PlayerHoldsBody() const;
  /// The object of the car at hand (carToDrive), or null.
  engine::SceneObject* CarToDriveObject() const;
  /// The body of the car at hand (carToDrive), or null.
  engine::RigidBody* CarToDriveBody() const;
  /// Scares the people within 10 of `pos`; a newly fleeing crowd may start the run music.
  void ScarePeople(engine::Vec3 pos, bool runMusic);
  /// Lets the run music play again.
  void AllowRunMusic();
  /// Throws a copy of the grenade from the one held in `fakeNade` with the
  /// speed `force`, set to explode `explodeDelay` s later; with a `tPow` above
  /// 10 it throws a pooled snowball instead, which never explodes.
  void SpawnGrenade(engine::Ref<engine::SceneObject> fakeNade, engine::Vec3 force, float explodeDelay, int tPow);
  /// Explodes the oldest grenade in flight, whichever fuse ran out.
  void ExplodeOldestGrenade();
  /// The explosion rule shared by grenades and rockets: hurts, pushes and
  /// breaks what lies within `radius` of `pos`.
  void MakeExplosion(engine::Vec3 pos, float radius, float forceMultiplier);
  /// A bullet mark from the pool, unparented; the caller places it.
  engine::Ref<engine::SceneObject> GetBulletDecal();
  /// A snowball from the pool; a reused one hides again 5 s later.
  engine::Ref<engine::SceneObject> GetSnowBall();
  /// Hides the oldest reused snowball with a puff of snow.
  void RemoveSnowBall();
  /// Knocks down the fence whose collider is `fence` for 60 s.
  void BreakFence(engine::Ref<engine::SceneObject> fence);
  /// Fells `tree` for 60 s.
  void BreakTree(engine::Ref<engine::SceneObject> tree);
  /// Stands the oldest broken fence or tree up again.
  void EnableLastFence();
  /// Drops a cash pickup at `pos`, thrown up with a spin; it vanishes after 40 s.
  void SpawnCash(engine::Vec3 pos);
  /// Frees the oldest dropped prop's physics once the player is more than 40
  /// away from it; nearer, it tries again in 3 s. The prop stays where it lies.
  void DestroyLastRigidBody();
  /// Swaps the on-foot view for the ferris-wheel camera, or back.
  void RideFerrisWheel(bool ride);
  /// Grabs the object in view, or drops the one held.
  void GrabIt(bool grab);
  /// Blurs the view of the driving camera or of the player.
  void BlurCams(bool blur);
  /// Turns the vehicle camera to look back while the button is held.
  void Lookback(bool back);

  // --- Vehicle entry and exit (GameManagerVehicles.cpp) ---
  /// Leaves the car when driving, else takes the car at hand.
  void EnterOrExitCar();
  /// Takes the car at hand: the player vanishes into it, the chase camera and car controls take over.
  void EnterCar();
  /// Puts the player back on the street beside the car, clear of it.
  void ExitCar();
  /// Switches the car's driving assist and flip control.
  void EnableCarScripts(bool active);
  /// Every hover wheel of the hover car driven holds `h` above the ground.
  void SetHoverHeight(float h);
  /// Toggles stunt mode (tilt steering, free flips) of the car driven; the new state.
  bool ActivateStunts();

  // --- Vehicle orders and spawns (GameManagerOrders.cpp) ---
  /// Each order picks the template the next SpawnOrderedCar drops.
  void OrderDrifty();
  void OrderLambo();
  void OrderRampy();
  void OrderBuggati();
  void OrderKart();
  void OrderQuad();
  void OrderSkate();
  void OrderMuscleCar();
  void OrderDelorean();
  void OrderSanchez();
  void OrderCycle();
  void OrderThanos();
  void OrderSanta();
  /// Drops `CarToSpawn` 7 in front of the player and 8 up.
  void SpawnOrderedCar();
  void SpawnFormula();
  void SpawnChair();
  /// Drops `garageCars[carID]`; an id outside the list drops nothing.
  void SpawnCar(int carID);
  /// Where an ordered vehicle would drop: open ground as near as can be to
  /// the spot 7 in front of the player, 8 up, for a vehicle facing `facing`;
  /// none when all round it is built on, walled or roofed (the order is then
  /// refused with a tip).
  std::optional<engine::Vec3> DeliverySpot(engine::Quat facing = engine::Quat(1, 0, 0, 0)) const;
  /// DeliverySpot, telling the player when there is none.
  bool CanDeliver() const;

  // --- Cheats (GameManagerCheats.cpp) ---
  /// Applies cheat `id` (0 to 9; others have no effect) and flashes whether it is now on.
  void ActivateCheat(int id);
  /// Each switches one cheat and answers whether it is now on.
  bool LowGravity();
  bool ScalePlayer(float scale);
  bool SuperSpeed();
  bool SuperSlap();
  bool ScaleAIPeople(float scale);
  bool NosForever();

  // --- The helicopter (GameManagerHeli.cpp) ---
  /// Leaves the helicopter when flying, else takes the one at hand.
  void EnterExitHeli();
  /// Takes the helicopter at hand: its controls, its camera and the HUD's helicopter controls.
  void EnterHeli();
  /// Puts the player on the ground beside the helicopter; it keeps its engine running.
  void ExitHeli();

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;
  void OnFrame() override;

 private:
  void FindPlayer();
  void FollowDrivenVehicle();
  void PositionArrow();
  /// Queues a broken fence or tree, switches it off and schedules its stand-up.
  void KnockDown(engine::SceneObject& broken);
  void ShowCarHud(MobileInputGet& car);
  void HideCarHud();
  void PlacePlayerBeside(const engine::Transform& vehicle);
  /// Stunt mode of `car` on or off: the flip control's correction, the stunt detector and the HUD's stunt text.
  void SetStuntMode(MobileInputGet& car, bool on);
  /// A copy of `vehicle` dropped in front of the player; `what` names it in the log when unset.
  engine::SceneObject* SpawnVehicle(const engine::TemplateRef& vehicle, const std::string& what);
};

}  // namespace game
