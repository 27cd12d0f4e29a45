/*
 * Keeps a raw number and brings it into range on every read, so the range, the rounding and the
 * value can be written in any order. The notifying setters meet in Change, which stores the
 * result, moves the anchors of the fill and handle, and then tells listeners if the value differs.
 * Presses and drags become a fraction of an area's length and enter by the same route.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

ENGINE_REGISTER(Slider) {
  // Content and copies set the parts quietly, in any order; reads bring the value into range.
  type.Field("direction", &Slider::direction)
      .Field("fillRect", &Slider::fillRect)
      .Field("handleRect", &Slider::handleRect)
      .Field("onValueChanged", &Slider::onValueChanged)
      .Field("minValue", &Slider::minValue)
      .Field("maxValue", &Slider::maxValue)
      .Field("wholeNumbers", &Slider::wholeNumbers)
      .Property("value", &Slider::value, &Slider::SetValueWithoutNotify)
      .Method("SetValue", &Slider::SetValue);
}

float Slider::Normalize(float v) const {
  // The bounds may be given in reverse: with minValue 10 and maxValue 0 the clamp still runs over
  // 0 to 10.
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = math::Clamp(v, lo, hi);
  return wholeNumbers ? std::round(v) : v;
}

float Slider::normalizedValue() const {
  // An empty range has no fractions, so it reads as 0.
  return maxValue == minValue ? 0 : math::InverseLerp(minValue, maxValue, value());
}

// The caller must read `before` ahead of changing a bound or the rounding, because value() answers
// by the new rules at once. With a range of 0 to 10 and a value of 8, setting maxValue to 5 passes
// 8 twice: it is clamped to 5, differs from 8, and listeners get 5.
void Slider::Change(float raw, float before) {
  value_ = Normalize(raw);
  UpdateVisuals();
  if (value_ != before) onValueChanged.Invoke(value_);
}

void Slider::SetValue(float v) { Change(v, value()); }
void Slider::SetNormalizedValue(float t) { Change(math::Lerp(minValue, maxValue, math::Clamp01(t)), value()); }

void Slider::SetValueWithoutNotify(float v) {
  // Stored unclamped, so a value of 8 loaded before its maximum of 10 is not cut to the default
  // maximum of 1.
  value_ = v;
  UpdateVisuals();
}

void Slider::SetMinValue(float v) {
  float before = value();
  minValue = v;
  Change(before, before);
}

void Slider::SetMaxValue(float v) {
  float before = value();
  maxValue = v;
  Change(before, before);
}

void Slider::SetWholeNumbers(bool on) {
  float before = value();
  wholeNumbers = on;
  Change(before, before);
}

bool Slider::horizontal() const {
  return direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
}

bool Slider::reversed() const {
  return direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
}

void Slider::UpdateVisuals() {
  // Only the anchors along the slider's axis change. RightToLeft at 0.3 spans the fill from 0.7 to
  // 1 and puts the handle at 0.7.
  int axis = horizontal() ? 0 : 1;
  float t = normalizedValue();
  if (RectTransform* fill = fillRect.Get()) {
    Vec2 lo = fill->anchorMin(), hi = fill->anchorMax();
    lo[axis] = reversed() ? 1 - t : 0;
    hi[axis] = reversed() ? 1 : t;
    fill->SetAnchorMin(lo);
    fill->SetAnchorMax(hi);
  }
  if (RectTransform* handle = handleRect.Get()) {
    Vec2 lo = handle->anchorMin(), hi = handle->anchorMax();
    // Equal anchors leave the handle's length to its sizeDelta, so it moves without stretching.
    lo[axis] = hi[axis] = reversed() ? 1 - t : t;
    handle->SetAnchorMin(lo);
    handle->SetAnchorMax(hi);
  }
}

void Slider::SetFromPointer(const PointerEvent& e) {
  if (!e.IsPrimary() || !IsInteractable()) return;
  // The handle slides over its parent; without a handle, the fill's parent or the slider.
  RectTransform* area = &rectTransform();
  if (RectTransform* h = handleRect.Get(); h && h->parentRect()) {
    area = h->parentRect();
  } else if (RectTransform* f = fillRect.Get(); f && f->parentRect()) {
    area = f->parentRect();
  }
  Vec2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*area, e.position, Canvas::EventCameraFor(object()),
                                                                local))
    return;
  int axis = horizontal() ? 0 : 1;
  Rect r = area->rect();
  // An area without length would divide by zero below.
  if (r.size()[axis] <= 0) return;
  // Both numbers count from the pivot. In an area 200 wide with pivot 0.5, min is -100, so local
  // 50 gives 0.75, or 0.25 when reversed.
  float t = math::Clamp01((local[axis] - r.min()[axis]) / r.size()[axis]);
  SetNormalizedValue(reversed() ? 1 - t : t);
}

void Slider::OnPointerDown(const PointerEvent& e) {
  Selectable::OnPointerDown(e);
  SetFromPointer(e);
}

void Slider::OnDrag(const PointerEvent& e) { SetFromPointer(e); }

bool Slider::HandlesPointer(PointerEventType type) const {
  // The start and end of a drag are claimed too, though only Drag itself moves the value.
  return type == PointerEventType::BeginDrag || type == PointerEventType::Drag ||
         type == PointerEventType::EndDrag || Selectable::HandlesPointer(type);
}

}  // namespace engine
