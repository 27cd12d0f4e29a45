/*
 * Gives each graphic a RectTransform on creation and looks up its canvas on demand, so moving it
 * under another canvas needs no update here.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

ENGINE_REGISTER(Graphic) {
  type.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
}

void Graphic::OnCreate() { RectTransform::Ensure(object()); }

RectTransform& Graphic::rectTransform() const { return RectTransform::Ensure(object()); }

// This may be a nested canvas; use rootCanvas() on the result for the outermost one.
Canvas* Graphic::canvas() const { return object().GetComponentInParent<Canvas>(); }

}  // namespace engine
