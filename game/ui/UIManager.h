#pragma once
// The town's HUD. Only the parts the world, effects and bank code reach are
// here so far: the money, wanted and slow-motion displays and the on-foot
// control set.
#include "engine/core/Component.h"

namespace engine {
class Image;
class SceneObject;
class Text;
}  // namespace engine

namespace game {

class UIManager : public engine::Behaviour {
  ENGINE_CLASS(UIManager, engine::Behaviour)

 public:
  static inline engine::Ref<UIManager> Instance;

  engine::Ref<engine::Text> moneyText;
  engine::Ref<engine::Text> wantedText;
  engine::Ref<engine::SceneObject> slowMoTxt;
  engine::Ref<engine::Image> SlowMoBTN;
  engine::Ref<engine::Image> slowMoSlider;
  engine::Ref<engine::SceneObject> FPSControls;

  /// Shows the bank's balance followed by "$".
  void UpdateMoneyText();
  /// Shows the wanted level as "v/5".
  void UpdateWantedText(int v);
  /// Tints the slow-motion button yellow and shows its label while slow motion runs.
  void HighlightSlowMo(bool hl);
  /// Fills the slow-motion bar to t / 20.
  void UpdateSlowMoTimer(float t);

 protected:
  void OnCreate() override;
  void OnDestroy() override;
};

}  // namespace game
