/*
 * Each frame it reads the grabber through the UI manager and picks one of two texts; with no
 * manager or grabber the hands count as free. The label is written only when its text differs.
 */
#include "game/ui/GrabPrompt.h"

#include "engine/reflect/ClassBinder.h"
#include "engine/ui/Text.h"
#include "game/player/Grabber.h"
#include "game/ui/UIManager.h"

namespace game {

ENGINE_REGISTER(GrabPrompt) {
  using Self = GrabPrompt;
  type.Field("label", &Self::label).Field("grabText", &Self::grabText).Field("throwText", &Self::throwText);
}

void GrabPrompt::OnFrame() {
  if (!label) return;
  UIManager* ui = UIManager::Instance.Get();
  const bool holding = ui && ui->grabber && ui->grabber->IsGrabbing;
  const std::string& wanted = holding ? throwText : grabText;
  if (label->text != wanted) label->text = wanted;
}

}  // namespace game
