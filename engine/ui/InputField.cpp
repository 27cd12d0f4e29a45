/*
 * Edits UTF-8 text for at most one field at a time, held in the shared `editing` reference.
 * ActivateInputField claims that reference and asks TextInput for typing, ProcessTyping applies
 * the typed bytes through SetText, and EndEdit gives the reference up. Text changes refresh the
 * label before listeners hear of them.
 */
#include "engine/ui/InputField.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextInput.h"

namespace engine {

ENGINE_REGISTER(InputField) {
  type.Field("textComponent", &InputField::textComponent)
      .Field("placeholder", &InputField::placeholder)
      .Field("characterLimit", &InputField::characterLimit)
      .Field("onValueChanged", &InputField::onValueChanged)
      .Field("onEndEdit", &InputField::onEndEdit)
      .Property("text", &InputField::text, &InputField::SetTextWithoutNotify)
      .Method("SetText", &InputField::SetText)
      .Method("ActivateInputField", &InputField::ActivateInputField)
      .Method("DeactivateInputField", &InputField::DeactivateInputField);
}

namespace {

Ref<InputField> editing;

// In UTF-8 every byte after a character's first has the form 10xxxxxx, so counting the other bytes
// counts characters.
bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

size_t CharacterCount(std::string_view s) {
  size_t n = 0;
  for (char c : s) n += IsContinuationByte(c) ? 0 : 1;
  return n;
}

// The first `limit` characters of s (all of it for a limit of 0).
std::string CutToLimit(const std::string& s, int limit) {
  if (limit <= 0) return s;
  size_t count = 0;
  // Cuts at the first byte of the character just past the limit. For "aéb" and a limit of 2 that
  // is b at byte 3, so both bytes of é are kept.
  for (size_t i = 0; i < s.size(); ++i)
    if (!IsContinuationByte(s[i]) && count++ == static_cast<size_t>(limit)) return s.substr(0, i);
  return s;
}

void RemoveLastCharacter(std::string& s) {
  while (!s.empty() && IsContinuationByte(s.back())) s.pop_back();
  // The loop has dropped the trailing bytes; this removes the character's first byte.
  if (!s.empty()) s.pop_back();
}

}  // namespace

InputField* InputField::Editing() { return editing.Get(); }

bool InputField::isFocused() const { return editing.Get() == this; }

void InputField::SetText(const std::string& text) {
  std::string cut = CutToLimit(text, characterLimit);
  // Compared after the cut, so text that differs only beyond the limit fires no event.
  if (cut == text_) return;
  SetTextWithoutNotify(cut);
  onValueChanged.Invoke(text_);
}

// The character limit is not applied on this path.
void InputField::SetTextWithoutNotify(const std::string& text) {
  text_ = text;
  UpdateLabel();
}

void InputField::UpdateLabel() {
  if (Text* label = textComponent.Get()) label->text = text_;
  if (Graphic* hint = placeholder.Get()) hint->SetEnabled(text_.empty());
}

void InputField::ActivateInputField() {
  if (isFocused() || !IsInteractable()) return;
  // The other field ends first, so its onEndEdit fires before this one takes over.
  if (InputField* other = editing.Get()) other->DeactivateInputField();
  editing = this;
  textBeforeEdit_ = text_;
  TextInput::Clear();  // nothing typed before counts
  TextInput::SetWanted(true);
}

void InputField::DeactivateInputField() { EndEdit(false); }

void InputField::EndEdit(bool revert) {
  if (!isFocused()) return;
  // Focus is released before any event fires, so a listener that calls DeactivateInputField again
  // finds nothing to end.
  editing = nullptr;
  TextInput::SetWanted(false);
  // Restoring goes through SetText, so onValueChanged may fire before onEndEdit.
  if (revert) SetText(textBeforeEdit_);
  onEndEdit.Invoke(text_);
}

void InputField::ProcessTyping(std::string_view typed) {
  // Focus is checked for each character: after Return, Escape or a listener that ends editing, the
  // rest of the typed text is dropped.
  for (size_t i = 0; i < typed.size() && isFocused(); ++i) {
    char c = typed[i];
    if (c == '\b') {
      // Works on a copy so that SetText can see the difference; Backspace in an empty field
      // changes nothing and fires nothing.
      std::string shorter = text_;
      RemoveLastCharacter(shorter);
      SetText(shorter);
    } else if (c == '\n' || c == '\r') {
      EndEdit(false);
    } else if (c == '\x1b') {
      EndEdit(true);
    } else if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f) {
      size_t end = i + 1;  // take a whole character
      while (end < typed.size() && IsContinuationByte(typed[end])) ++end;
      if (characterLimit <= 0 || CharacterCount(text_) < static_cast<size_t>(characterLimit))
        SetText(text_ + std::string(typed.substr(i, end - i)));
      // Steps over the whole character even when the limit refused it; the loop's ++i then lands
      // on the next one.
      i = end - 1;
    }
  }
}

void InputField::OnPointerClick(const PointerEvent& e) {
  if (e.IsPrimary()) ActivateInputField();
}

bool InputField::HandlesPointer(PointerEventType type) const {
  return type == PointerEventType::Click || Selectable::HandlesPointer(type);
}

void InputField::OnDisable() {
  Selectable::OnDisable();
  DeactivateInputField();
}

// Gives up focus and typing without firing onEndEdit, unlike OnDisable.
void InputField::OnDestroy() {
  if (isFocused()) {
    editing = nullptr;
    TextInput::SetWanted(false);
  }
}

}  // namespace engine
