#pragma once
// Guidance for a newcomer: the world marker and its arrow point at the next
// place worth finding (cash in the street, the shop with the radio and the
// television, the top of the lookout), one after another. Reaching the
// marker (its "Finish" trigger takes it down) moves on to the next place,
// remembered across restarts. A marker someone else placed is left alone.
// Whoever placed the marker, the arrow shows the walkable way to it: it
// points at the next corner of the navigation mesh's path, not through
// buildings, and the HUD reads how far the way is.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class NavMeshSystem;
class Text;
}

namespace game {

class Wayfinder : public engine::Behaviour {
  ENGINE_CLASS(Wayfinder, engine::Behaviour)

 public:
  /// The stored preference of the next place's index.
  static inline const std::string kNextPlaceKey = "GUIDE";

  std::vector<engine::Vec3> places;  // in the order to find them
  std::vector<std::string> placeNames;  // what the HUD calls each, beside its distance
  /// Points on the walkable mesh from which a place off it is reached in a
  /// straight line (the foot of the lookout's ramp).
  std::vector<engine::Vec3> approaches;
  int nextPlace = 0;
  bool IsPointing = false;  // the marker shows a place of ours
  /// The way to the marker: the path's corners from the player, and its length.
  std::vector<engine::Vec3> way;
  float wayLength = 0;
  float repathPeriod = 0.5f;  ///< seconds between two plans of the way
  engine::Ref<engine::Text> distanceTxt;
  /// Where the distance text is, by path, when it lives outside this template (the HUD's).
  std::string distancePath;

  /// Points at the next place, or notes that the last one was reached.
  void PointOn();
  /// Plans the walkable way from the player to the marker again.
  void FindWay();
  /// The point the arrow turns to: the way's next corner ahead of `from`.
  engine::Vec3 NextTurn(engine::Vec3 from) const;

 protected:
  void OnStart() override;
  void OnLateFrame() override;

 private:
  bool MarkerIsOurs() const;
  const engine::Vec3* NearestApproach(engine::Vec3 to) const;
  void NoteApproach(const engine::NavMeshSystem& nav, engine::Vec3 from, engine::Vec3 approach);
  void AimArrow();
  void ShowDistance(bool shown);

  float sinceWay_ = 1e9f;
  bool approachReached_ = false;
};

}  // namespace game
