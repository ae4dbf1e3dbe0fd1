#pragma once

#include "toolkit/controls/control_base.h"

namespace toolkit {

// What push buttons and item buttons share: a title on a plate that carries the state's image,
// and an icon beside the plate.
class CButtonBase : public CControlBase {
 public:
  CTextView& title() const { return title_; }
  CView& plate() const { return plate_; }
  CView& icon_view() const { return icon_view_; }

  void ApplyAttributes(AttributeList attributes) override;
  void SetState(ControlState state) override;
  CView* GetContentView() override { return &plate_; }
  void UpdateAppearance() override;

  void WidthChanged() override;
  void HeightChanged() override;
  void LinkMarkChanged() override { UpdateAppearance(); }

 protected:
  explicit CButtonBase(CView& parent);

  // Where the two kinds of button differ.
  virtual void ApplyButtonAttribute(const Attribute& attribute) = 0;
  virtual gfx::Color GetTitleColor() const { return style().text[GetButtonLook()]; }
  virtual const ImageSource& GetIcon() const { return style().icon[GetButtonLook()]; }

  IconLayout icon_layout() const { return icon_layout_; }
  bool HasIconBesideTitle() const;
  bool HasIcon() const;
  // Remembered by its container, while neither the focus nor the pointer is on it.
  bool IsOnlyLinkMarked() const;
  // A greyed button has the disabled look, and one that is only link-marked the focused look.
  Look GetButtonLook() const;
  void SetTitleBackground(gfx::Color color) { title_background_ = color; }

  // Each shows the title and arranges the button in one way.
  void FitToTitle(StringView text);
  void FitToTitleAndIcon(StringView text);
  void ShareWidthWithIcon(StringView text);
  void StackIconAndTitle(StringView text);

 private:
  void ApplySharedAttribute(const Attribute& attribute);
  void ShowTitleAtFullWidth(StringView text);
  void ArrangeRow();
  void UpdatePlate(Look look);

  CView& plate_;
  CTextView& title_;
  CView& icon_view_;
  IconLayout icon_layout_ = IconLayout::TitleOnly;
  int title_width_ = 200;
  gfx::Color title_background_ = 0;
  gfx::Color focused_title_background_ = 0;
};

}  // namespace toolkit
