#pragma once

#include "toolkit/controls/control_base.h"

namespace toolkit {

// An editor of up to nine lines, as long as its TextLimits or NumberLimits allow. It reports
// nothing: the edited text becomes its value when it loses the focus.
class CTextArea final : public CControlBase {
 public:
  static constexpr int kMaxLines = 9;

  explicit CTextArea(CView& parent);

  CTextView& text_view() const { return text_view_; }
  size_t caret() const { return caret_; }

  void ApplyAttributes(AttributeList attributes) override;
  void SetData(Value value) override;
  void SetState(ControlState state) override;
  CView* GetContentView() override;
  void UpdateAppearance() override;

  bool KeyPress(KeyAction action) override;
  void Click(const PointerEvent& event) override;
  void PointerUpElsewhere(const PointerEvent& event) override;
  void FocusGained() override;
  void FocusLost() override;
  void WidthChanged() override;
  void HeightChanged() override;

 private:
  // In characters.
  size_t GetCapacity() const;
  bool TypeCharacter();
  void MoveCaretByLine(bool up);
  int CountLines();
  void ShowBuffer();
  void ShowCaret(bool shown);
  void Commit();

  CTextView& text_view_;
  String buffer_;
  size_t caret_ = 0;
};

}  // namespace toolkit
