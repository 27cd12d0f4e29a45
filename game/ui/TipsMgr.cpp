#include "game/ui/TipsMgr.h"

#include "engine/core/World.h"
#include "engine/ui/Text.h"

namespace game {

ENGINE_REGISTER(TipsMgr) { type.Field("Tips", &TipsMgr::Tips).Method("m_Showtips", &TipsMgr::m_Showtips); }

void TipsMgr::OnCreate() {
  instance = this;
  Provide(*this);
  world().DontDestroyOnLoad(transform().root().object());
}

void TipsMgr::OnDestroy() {
  if (instance == this) instance = nullptr;
  Withdraw();
}

void TipsMgr::m_Showtips(std::string text) { StartSequence(ShowFor(std::move(text))); }

engine::Sequence TipsMgr::ShowFor(std::string text) {
  if (Tips) {
    Tips->text = text;
    Tips->object().SetActive(true);
  }
  co_await engine::WaitSeconds(kShowTime);
  // An earlier notice ends the line even when a later one is still showing.
  if (Tips) {
    Tips->text.clear();
    Tips->object().SetActive(false);
  }
}

}  // namespace game
