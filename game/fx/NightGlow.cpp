#include "game/fx/NightGlow.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/reflect/ClassBinder.h"
#include "engine/render/Material.h"
#include "game/fx/FxManager.h"

namespace game {

ENGINE_REGISTER(NightGlow) {
  using Self = NightGlow;
  type.Field("windowMat", &Self::windowMat)
      .Field("lampMat", &Self::lampMat)
      .Field("windowGlow", &Self::windowGlow)
      .Field("lampGlow", &Self::lampGlow)
      .Field("stars", &Self::stars)
      .Field("fadeSeconds", &Self::fadeSeconds)
      .Field("glow", &Self::glow);
}

namespace {

bool IsNight() { return FxManager::Instance && !FxManager::Instance->IsDay; }

engine::Color Scaled(engine::Color c, float k) { return {c.r * k, c.g * k, c.b * k, 1}; }

engine::Color Faded(engine::Color c, float k) { return {c.r, c.g, c.b, c.a * k}; }

}  // namespace

// A town entered at night is lit at once, not after a fade.
void NightGlow::OnStart() {
  glow = IsNight() ? 1.0f : 0.0f;
  Apply();
}

void NightGlow::OnFrame() {
  const float wanted = IsNight() ? 1.0f : 0.0f;
  if (glow == wanted) return;
  const float step = fadeSeconds > 0 ? engine::Time::deltaTime() / fadeSeconds : 1.0f;
  glow = wanted > glow ? std::min(wanted, glow + step) : std::max(wanted, glow - step);
  Apply();
}

void NightGlow::Apply() {
  if (windowMat) windowMat->SetColor("_EmissionColor", Scaled(windowGlow, glow));
  if (lampMat) lampMat->SetColor("_EmissionColor", Scaled(lampGlow, glow));
  if (!stars) return;
  // New stars are born as bright as the night is dark; the old ones fade out with their lives.
  if (!starColor_) starColor_ = stars->startColor;
  stars->startColor = engine::MinMaxColor(Faded(starColor_->min, glow), Faded(starColor_->max, glow));
}

}  // namespace game
