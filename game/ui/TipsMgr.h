#pragma once
// The notice line: a short text shown for 2 seconds, over every scene.
#include <string>

#include "engine/core/Component.h"
#include "game/core/TipLine.h"

namespace engine {
class Text;
}

namespace game {

class TipsMgr : public engine::Behaviour, public TipLine {
  ENGINE_CLASS(TipsMgr, engine::Behaviour)

 public:
  static inline engine::Ref<TipsMgr> instance;

  static constexpr float kShowTime = 2;

  /// The line's text; its object is hidden while no notice runs. Keep it off
  /// the notice component's own object, whose sequences must keep running.
  engine::Ref<engine::Text> Tips;

  /// Shows `text` for 2 s of game time; each call runs on its own.
  void m_Showtips(std::string text) override;

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  engine::Sequence ShowFor(std::string text);
};

}  // namespace game
