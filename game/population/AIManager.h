#pragma once
// The population manager: makes the town's walkers, keeps only the people near
// the player switched on, brings walkers near the player when too few are on,
// sends police after the wanted level and counts them as they fall, resizes
// people for the size cheats, and hands out walk targets and traffic
// waypoints. It also holds the activation distances the vehicle culling reads.
#include <vector>

#include "engine/content/Template.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/core/CrowdRange.h"

namespace engine {
class SceneObject;
}

namespace game {

class AIManager : public engine::Behaviour, public CrowdRange {
  ENGINE_CLASS(AIManager, engine::Behaviour)

 public:
  using Objects = std::vector<engine::Ref<engine::SceneObject>>;

  static inline engine::Ref<AIManager> Instance;

  engine::TemplateRef man;   // a walker
  engine::TemplateRef popo;  // a police officer
  int manCount = 10;         // walkers spread over the town at start
  int nearManCount = 5;      // more at start, and the pool moved near the player
  int AlivePolice = 0;       // officers sent and not yet dead
  int ActivePeopleCount = 0; // net activations of people who are not police
  Objects manTargets;        // the walk targets
  Objects carTargets;        // the traffic loop's waypoints
  Objects alivePeople;       // walkers made here (living only)
  Objects idlePeople;        // placed idle people (living only)
  Objects shopPeople;        // shopkeepers (living only)
  Objects aiCars;            // traffic vehicles registered by their spawn points
  int drivablesDist = 100;
  int aiCarDist = 100;
  int aiPeopleDist = 150;
  int idleDist = 100;
  int shopDist = 40;
  int ini_drivablesDist = 0, ini_aiCarDist = 0, ini_aiPeopleDist = 0;
  // Officers appear at a walk target out of the player's sight and this far
  // from the player: never on top of the player, and near enough to arrive
  // within about half a minute. Failing that, farther out, then anywhere.
  float policeSpawnMin = 40;
  float policeSpawnMax = 100;

  /// A random walk target, or null when there are none.
  engine::Ref<engine::SceneObject> GetRandomTarget();
  /// The traffic waypoint `currentTar`, or null outside the list.
  engine::Ref<engine::SceneObject> GetNextCarTarget(int currentTar);
  void SpawnAIManRandomPos();
  /// Makes one walker at `pos`, sized like the others.
  void SpawnAIMan(engine::Vec3 pos);
  /// Sends `count` police officers after the player.
  void SpawnPoPos(int count);
  /// Counts a fallen officer; every second one lowers the wanted level.
  void SubtractPolice();
  /// Shrinks the activation distances while the player is inside a building.
  void MinimizeDist() override;
  /// Restores the activation distances from before any adjustment.
  void ResetDist() override;
  /// Resizes walkers and idle people, with a voice to match.
  void ScalePeople(float scale);
  void OptimizePeople();
  void OptimizeCars();
  void SpawnPeopleClose();
  void PeopleZero();
  void SpawnAIManClosestPos();
  /// The first walk target in the outer quarter of the walkers' distance.
  engine::Ref<engine::SceneObject> GetClosestAiPointTarget();
  void MakePeople();

  /// A walker made here whose agent found no place in the crowd (switched on,
  /// on a town with navigation) would stand still all along: it is destroyed
  /// with a warning. True when it was.
  bool LetGoIfAgentless(engine::SceneObject& person);

  /// Takes a dead person's root object out of `list`.
  void Forget(const engine::SceneObject& person, Objects& list);

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;

 private:
  /// Tells the navigation where its steering detail can be seen.
  void FocusSteering();
  engine::Vec3 PoliceSpawnPoint();
  /// Whether the player's view (the main camera) could see a person standing at `target`.
  bool InPlayersSight(const engine::SceneObject& target) const;
  /// Copies `original`'s size (from the first walker) onto `copy`.
  void MatchSize(engine::SceneObject& copy) const;
};

}  // namespace game
