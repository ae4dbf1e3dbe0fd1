#pragma once

#include "toolkit/controls/basic/button_base.h"

namespace toolkit {

// The push button. It reports Activate for a click or Enter, FocusIn and FocusOut, and with
// Attr::ReportHover also PointerIn and PointerOut.
class CButton final : public CButtonBase {
 public:
  explicit CButton(CView& parent) : CButtonBase(parent) {}

  // For a title that is not the bound value.
  void SetTitle(StringView text);
  void SetReportWhenNotFocusable(bool on) { report_when_not_focusable_ = on; }

  void ApplyAttributes(AttributeList attributes) override;
  void SetData(Value value) override;
  void Activate() override;

  void Click(const PointerEvent& event) override;
  void PointerEnter(const PointerEvent& event) override;
  void PointerLeave(const PointerEvent& event) override;
  bool KeyPress(KeyAction action) override;
  void FocusGained() override;
  void FocusLost() override;

 private:
  void ApplyButtonAttribute(const Attribute& attribute) override;
  gfx::Color GetTitleColor() const override;
  void ShowPlainTitle(StringView text);
  void FireClick();
  void ReportPointerOut();

  bool activate_on_focus_ = false;
  bool report_when_not_focusable_ = false;
  bool report_hover_ = false;
};

}  // namespace toolkit
