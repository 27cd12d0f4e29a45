#pragma once
// A text box the player types into. A click starts editing; while a field is
// being edited it takes the typed text (see TextInput) and the Backspace,
// Return and Escape keys. Return, a press elsewhere or
// DeactivateInputField ends editing and fires onEndEdit; Escape first puts
// the text back as it was.
#include <string>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Graphic;
class Text;

class InputField : public Selectable {
  ENGINE_CLASS(InputField, Selectable)

 public:
  Ref<Text> textComponent;  ///< shows the text
  Ref<Graphic> placeholder;  ///< shown while the text is empty
  int characterLimit = 0;    ///< characters, not bytes; 0: no limit
  UiStringEvent onValueChanged;
  UiStringEvent onEndEdit;

  const std::string& text() const { return text_; }
  /// Fires onValueChanged when the text changes; cut to the character limit.
  void SetText(const std::string& text);
  /// Sets the text quietly (content, copies and the console's `set` do this).
  void SetTextWithoutNotify(const std::string& text);

  bool isFocused() const;
  void ActivateInputField();
  void DeactivateInputField();
  /// Applies typed text with its control characters (see TextInput).
  void ProcessTyping(std::string_view typed);
  /// The field being edited, or null.
  static InputField* Editing();

  void OnPointerClick(const PointerEvent& e) override;
  bool HandlesPointer(PointerEventType type) const override;

 protected:
  void OnEnable() override { UpdateLabel(); }
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void EndEdit(bool revert);
  void UpdateLabel();
  std::string text_;
  std::string textBeforeEdit_;
};

}  // namespace engine
