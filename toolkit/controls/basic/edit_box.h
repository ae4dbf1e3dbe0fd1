#pragma once

#include "platform/secret.h"
#include "toolkit/controls/basic/number_range.h"
#include "toolkit/controls/control_base.h"

namespace toolkit {

// The one-line field for numbers, texts and passwords; typing and deleting happen at its end. It
// needs NumberLimits or TextLimits. It reports Editing as keys change it and Activate with the
// confirmed number or text. A password's keys go to the owner one by one.
class CEditBox final : public CControlBase {
 public:
  explicit CEditBox(CView& parent);

  CTextView& text_view() const { return text_view_; }
  bool IsEditing() const { return editing_; }

  void ApplyAttributes(AttributeList attributes) override;
  void SetData(Value value) override;
  void SetState(ControlState state) override;
  CView* GetContentView() override;
  void UpdateAppearance() override;

  bool KeyPress(KeyAction action) override;
  void Click(const PointerEvent& event) override;
  void PointerUpElsewhere(const PointerEvent& event) override;
  void PointerEnter(const PointerEvent& event) override { BeginHover(event); }
  void PointerLeave(const PointerEvent& event) override { EndHover(event); }
  void FocusGained() override;
  void FocusLost() override;
  void WidthChanged() override;
  void HeightChanged() override;

 private:
  bool IsNumber() const { return IsNumberKind(GetValueKind()); }
  bool IsPassword() const { return GetValueKind() == ValueKind::Password; }
  bool IsText() const { return GetValueKind() == ValueKind::Text; }
  bool IsCentered() const;
  std::optional<NumberRange> GetRange() const;
  TextLimits GetTextLimits() const;
  // In characters; 0 while there is nothing to edit.
  size_t GetCapacity() const;

  bool TypeCharacter(KeyAction action);
  bool TypeSpace();
  bool DeleteCharacter();
  void Step(KeyAction action);
  void StepNumber(bool up);

  bool Confirm();
  void ConfirmIfEdited();
  bool ConfirmPassword();
  void ConfirmText();
  void ConfirmNumber();

  void Commit(StringView text);
  void Restore();
  void ShowBuffer();

  CTextView& text_view_;
  SecretText committed_;
  SecretText buffer_;
  bool confirm_on_change_ = false;
  bool editing_ = false;
  // After a text's step the next character goes on with the text, in place of starting anew.
  bool continues_after_step_ = false;
};

}  // namespace toolkit
