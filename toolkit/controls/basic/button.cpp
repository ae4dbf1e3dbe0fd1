#include "toolkit/controls/basic/button.h"

#include "toolkit/core/text/text_view.h"

namespace toolkit {
namespace {

// Added to the height of a title that makes its button grow.
constexpr int kGrownPadding = 4;

}  // namespace

void CButton::ApplyAttributes(AttributeList attributes) {
  CButtonBase::ApplyAttributes(attributes);
  CView& text = title().view();
  text.SetHeight(view().GetHeight());
  text.SetWidth(view().GetWidth() - text.GetX());
}

void CButton::ApplyButtonAttribute(const Attribute& attribute) {
  switch (attribute.id()) {
    case Attr::FitHeight:
      title().view().SetFitBoth(false);
      plate().SetFitHeight(true);
      break;
    case Attr::WrapTitle:
      title().view().SetFitBoth(false);
      title().view().SetFitHeight(true);
      break;
    case Attr::TitleBackground: SetTitleBackground(attribute.color()); break;
    case Attr::ActivateOnFocus: activate_on_focus_ = attribute.flag(); break;
    case Attr::ReportWhenNotFocusable: report_when_not_focusable_ = attribute.flag(); break;
    case Attr::ReportHover: report_hover_ = attribute.flag(); break;
    default: break;
  }
}

void CButton::SetData(Value value) {
  CButtonBase::SetData(std::move(value));
  const auto text = ValueToText(GetData(), GetValueKind());
  if (!text) return;
  if (icon_layout() == IconLayout::IconAbove) {
    StackIconAndTitle(*text);
  } else if (plate().GetFitBoth()) {
    SetTitle(*text);
  } else if (HasIconBesideTitle()) {
    ShareWidthWithIcon(*text);
  } else {
    ShowPlainTitle(*text);
  }
}

void CButton::SetTitle(StringView text) {
  if (!plate().GetFitBoth()) {
    if (!HasIconBesideTitle()) title().SetText(text);
  } else if (HasIconBesideTitle()) {
    FitToTitleAndIcon(text);
  } else {
    FitToTitle(text);
  }
}

void CButton::ShowPlainTitle(StringView text) {
  title().SetText(text);
  const int text_height = title().view().GetHeight();
  if (view().GetFitHeight() && view().GetHeight() < text_height) {
    view().SetHeight(text_height + kGrownPadding);
  }
}

gfx::Color CButton::GetTitleColor() const {
  return IsOnlyLinkMarked() ? style().link_marked_text : CButtonBase::GetTitleColor();
}

void CButton::Activate() {
  view().WhileAlive([this] {
    FireClick();
    UpdateAppearance();
  });
}

void CButton::FireClick() {
  ReportPointerOut();
  if (GetActionId() && (view().IsFocusable() || report_when_not_focusable_)) {
    Report({ControlEvent::Activate});
  }
}

void CButton::ReportPointerOut() {
  if (report_hover_) ReportUserAction({.code = ControlEvent::PointerOut, .number = 1});
}

void CButton::Click(const PointerEvent&) {
  if (IsActive() && !activate_on_focus_) Activate();
}

void CButton::PointerEnter(const PointerEvent& event) {
  if (!BeginHover(event)) return;
  CWidget::PointerEnter(event);
  if (report_hover_) ReportUserAction({.code = ControlEvent::PointerIn, .number = 0});
}

void CButton::PointerLeave(const PointerEvent& event) {
  if (!EndHover(event)) return;
  CWidget::PointerLeave(event);
  ReportPointerOut();
}

bool CButton::KeyPress(KeyAction action) {
  if (action != KeyAction::Enter) return CButtonBase::KeyPress(action);
  Activate();
  return true;
}

void CButton::FocusGained() {
  CButtonBase::FocusGained();
  if (!activate_on_focus_) {
    ReportUserAction({.code = ControlEvent::FocusIn, .number = 1});
  } else if (IsActive()) {
    Activate();
  }
  UpdateAppearance();
}

void CButton::FocusLost() {
  CButtonBase::FocusLost();
  SetHovered(false);
  ReportPointerOut();
  ReportUserAction({.code = ControlEvent::FocusOut, .number = 0});
  UpdateAppearance();
}

}  // namespace toolkit
