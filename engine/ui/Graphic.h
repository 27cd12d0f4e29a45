#pragma once
// Something a canvas draws: text, an image or a raw image. A graphic with
// `raycastTarget` set also catches pointers, for itself and for the handlers
// on it and its parents.
#include "engine/core/Component.h"

namespace engine {

class Canvas;
class RectTransform;

class Graphic : public Behaviour {
  ENGINE_CLASS(Graphic, Behaviour)

 public:
  Color color;
  bool raycastTarget = true;

  RectTransform& rectTransform() const;
  /// The nearest canvas above, or null when the graphic is on none.
  Canvas* canvas() const;

 protected:
  Graphic() = default;
  void OnCreate() override;
};

}  // namespace engine
