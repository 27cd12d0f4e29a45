#pragma once
// Guidance for a newcomer: the world marker and its arrow point at the next
// place worth finding (cash in the street, the shop with the radio and the
// television, the top of the lookout), one after another. Reaching the
// marker (its "Finish" trigger takes it down) moves on to the next place,
// remembered across restarts. A marker someone else placed is left alone.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace game {

class Wayfinder : public engine::Behaviour {
  ENGINE_CLASS(Wayfinder, engine::Behaviour)

 public:
  /// The stored preference of the next place's index.
  static inline const std::string kNextPlaceKey = "GUIDE";

  std::vector<engine::Vec3> places;  // in the order to find them
  int nextPlace = 0;
  bool IsPointing = false;  // the marker shows a place of ours

  /// Points at the next place, or notes that the last one was reached.
  void PointOn();

 protected:
  void OnStart() override;

 private:
  bool MarkerIsOurs() const;
};

}  // namespace game
