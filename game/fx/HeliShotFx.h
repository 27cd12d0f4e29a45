#pragma once
// What the helicopter's guns look like: a tracer for each round and a rocket
// with its smoke trail, both travelling from the muzzle to where the shot lands
// in the shot's own flight time; sparks and dust where a round lands, a blast
// with its bang where a rocket does; and the sight, a cross on whatever the
// machine gun points at. The pieces are pooled copies of content templates,
// reused in ring order. Effects only: the shots' pushes are the weapons' own.
#include <vector>

#include "engine/content/Template.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class SceneObject;
}  // namespace engine

namespace game {

class HeliShotFx : public engine::Behaviour {
  ENGINE_CLASS(HeliShotFx, engine::Behaviour)

 public:
  engine::TemplateRef tracer, rocket, impact, blast;
  /// The sight's object; it keeps this share of its distance to the camera as its size.
  engine::Ref<engine::SceneObject> sight;
  float sightScale = 0.04f;
  /// Copies of each kind alive at once.
  int tracers = 16, rockets = 4, impacts = 8, blasts = 3;

  /// A round (or a rocket) on its way from `from` to `to`, arriving after `seconds`.
  void Launch(bool isRocket, engine::Vec3 from, engine::Vec3 to, float seconds);
  /// Where a shot lands, facing away from the surface along `normal`.
  void Land(bool isRocket, engine::Vec3 point, engine::Vec3 normal);
  /// The sight on `point`, or hidden.
  void ShowSight(bool shown, engine::Vec3 point = engine::Vec3(0));

  /// Shots still on their way (for the checks).
  int flying() const { return static_cast<int>(flights_.size()); }

  void OnFrame() override;

 protected:
  void OnDisable() override;
  void OnDestroy() override;

 private:
  struct Pool {
    std::vector<engine::Ref<engine::SceneObject>> copies;
    size_t next = 0;
  };
  struct Flight {
    engine::Ref<engine::SceneObject> piece;
    engine::Vec3 from, to;
    float seconds = 0, time = 0;
    bool isRocket = false;
  };

  engine::SceneObject* Take(Pool& pool, const engine::TemplateRef& from, int size);
  static void Arrive(const Flight& flight);
  static void PlayAll(engine::SceneObject& piece);

  Pool tracerPool_, rocketPool_, impactPool_, blastPool_;
  std::vector<Flight> flights_;
};

}  // namespace game
