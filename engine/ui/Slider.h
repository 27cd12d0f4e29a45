#pragma once
// A value between a minimum and a maximum that a finger sets by pressing or
// dragging along the slider; its fill and handle follow the value.
#include "engine/core/Object.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class RectTransform;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

template <>
struct EnumNames<SliderDirection> {
  static constexpr bool defined = true;
  static constexpr const char* names[] = {"LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom"};
};

class Slider : public Selectable {
  ENGINE_CLASS(Slider, Selectable)

 public:
  SliderDirection direction = SliderDirection::LeftToRight;
  Ref<RectTransform> fillRect;    ///< stretched from the start to the value
  Ref<RectTransform> handleRect;  ///< put at the value; its parent is the area a finger slides over
  UiFloatEvent onValueChanged;
  // Writing these directly changes nothing else (reads of the value follow);
  // SetMinValue, SetMaxValue and SetWholeNumbers also report a changed value.
  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  /// The value within the range (rounded with whole numbers).
  float value() const { return Normalize(value_); }
  /// The value's place in the range, 0 to 1.
  float normalizedValue() const;

  // These fire onValueChanged when the value changes.
  void SetValue(float v);
  void SetNormalizedValue(float t);
  void SetMinValue(float v);
  void SetMaxValue(float v);
  void SetWholeNumbers(bool on);
  /// Sets the value quietly (content, copies and the console's `set` do this).
  void SetValueWithoutNotify(float v);

  void OnPointerDown(const PointerEvent& e) override;
  void OnDrag(const PointerEvent& e) override;
  bool HandlesPointer(PointerEventType type) const override;

 protected:
  void OnEnable() override { UpdateVisuals(); }

 private:
  float Normalize(float v) const;
  void Change(float raw, float before);
  void SetFromPointer(const PointerEvent& e);
  void UpdateVisuals();
  bool horizontal() const;
  bool reversed() const;

  float value_ = 0;
};

}  // namespace engine
