#pragma once
// The line of tips and notices, as the modules below the UI reach it: the
// TipsMgr provides it.
#include <string>

#include "game/core/Service.h"

namespace game {

class TipLine : public Service<TipLine> {
 public:
  /// Shows `text` for 2 s of game time; each call runs on its own.
  virtual void m_Showtips(std::string text) = 0;

 protected:
  ~TipLine() = default;
};

}  // namespace game
