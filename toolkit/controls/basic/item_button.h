#pragma once

#include "toolkit/controls/basic/action_icon.h"
#include "toolkit/controls/basic/button_base.h"

namespace toolkit {

// A row of a menu or of the favourites, with a small action icon at its right edge. It reports
// Activate with kMainAction for F4 or the auxiliary button, and with kSecondaryAction for Delete
// or a click on the icon's column. Enter does nothing.
class CItemButton final : public CButtonBase {
 public:
  explicit CItemButton(CView& parent);

  const CView& action_icon_view() const { return action_icon_view_; }

  void ApplyAttributes(AttributeList attributes) override;
  void SetData(Value value) override;
  void Activate() override;
  void UpdateAppearance() override;

  void Click(const PointerEvent& event) override;
  void AuxButton(const PointerEvent& event) override;
  void PointerEnter(const PointerEvent& event) override;
  void PointerLeave(const PointerEvent& event) override;
  bool KeyPress(KeyAction action) override;
  void FocusGained() override;
  void FocusLost() override;

 private:
  void ApplyButtonAttribute(const Attribute& attribute) override;
  const ImageSource& GetIcon() const override;
  void FireAction(uint64_t action = kMainAction);
  void UpdateActionIcon();

  CView& action_icon_view_;
  ActionIcon action_icon_;
};

}  // namespace toolkit
