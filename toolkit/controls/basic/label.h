#pragma once

#include "toolkit/controls/control_base.h"

namespace toolkit {

// Shows its value as text, and takes the text's size as far as its fit flags ask. Without a
// value it keeps the text that it has.
class CLabel : public CControlBase {
 public:
  explicit CLabel(CView& parent);

  CTextView& text_view() const { return text_view_; }

  void ApplyAttributes(AttributeList attributes) override;
  void SetData(Value value) override;
  void SetState(ControlState state) override;
  CView* GetContentView() override;
  void UpdateAppearance() override;

  void Click(const PointerEvent& event) override;
  void PointerEnter(const PointerEvent& event) override { BeginHover(event); }
  void PointerLeave(const PointerEvent& event) override { EndHover(event); }
  void FocusGained() override;
  void FocusLost() override;
  void WidthChanged() override;
  void HeightChanged() override;

 protected:
  // Whatever the attributes said.
  void FitHeightToText();

 private:
  void ShowText(StringView text);
  void FitToText();

  CTextView& text_view_;
  bool fit_height_ = true;
  // The least height of a label that has a text.
  int fixed_height_ = 0;
};

}  // namespace toolkit
