#pragma once
// The town's people that stay put, and the walk targets off the pavements:
// targets in every courtyard square and park (the pavements' own come from
// the plan), idle people in their poses on pavements, squares and parks, and
// a shopkeeper behind the counter of every shop. All are walkers of
// templates/people/walker.json with the fields of their part; the population
// manager lists them.
#include <string>
#include <vector>

#include "apps/towngen/JsonText.h"
#include "apps/towngen/Plan.h"

namespace towngen {

struct PlacedPerson {
  std::string name;
  V3 position;
  double yaw = 0;
  bool shopkeeper = false;
  // The pose: at most one of these, or none.
  bool useMobile = false, sitNAim = false, angry = false;
  int danceId = 0;
};

/// Walk targets in the squares and parks, clear of what stands there; after
/// the loose props are planned.
void PlanSquareAndParkTargets(TownPlan& plan);
/// The idle people and the shopkeepers of the town, in a fixed order.
std::vector<PlacedPerson> PlacedPeople(const TownPlan& plan);
/// "/Town/People" with every placed person.
Json PeopleObject(const TownPlan& plan);
/// Adds the idle and shop lists to the population manager's override.
void ListPlacedPeople(Json& managerOverride, const TownPlan& plan);

}  // namespace towngen
