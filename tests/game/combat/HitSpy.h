#pragma once
// A new kind of interactive thing, as a designer would add one: it only
// implements the hit reaction and remembers the hits it is given.
#include <vector>

#include "engine/core/Component.h"
#include "game/core/HitReaction.h"

namespace game::test {

class HitSpy : public engine::Behaviour, public HitReaction {
  ENGINE_CLASS(HitSpy, engine::Behaviour)

 public:
  std::vector<Hit> hits;
  void OnHit(const Hit& hit) override { hits.push_back(hit); }
};

}  // namespace game::test
