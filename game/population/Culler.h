#pragma once
// The companion on a person's figure: dresses it in a random suit, switches
// the person's animation off while nobody sees it, and once the person is
// dead removes the body when the player has gone far enough away.
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class FigureRenderer;
class Material;
class SceneObject;
}  // namespace engine

namespace game {

class ManAI;

class Culler : public engine::Behaviour {
  ENGINE_CLASS(Culler, engine::Behaviour)

 public:
  engine::Ref<ManAI> man;                  // the person, on the parent object
  engine::Ref<engine::SceneObject> root;   // the ragdoll's root bone: where the body lies
  engine::Ref<engine::FigureRenderer> mesh;
  std::vector<engine::Material*> mats;  // the figure's own material instances

  /// Puts every material of the figure into one random suit (not police).
  void ChangeClothes();
  /// Removes the body once it lies more than 40 from the player.
  void CheckNDestroy();
  /// Destroys the person; a walker is replaced by a new one somewhere in town.
  void DestroyMe();

  void OnVisible() override;
  void OnInvisible() override;

 protected:
  void OnCreate() override;
  void OnStart() override;
};

}  // namespace game
