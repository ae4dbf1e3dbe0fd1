#include "toolkit/controls/basic/item_button.h"

#include "toolkit/core/text/text_view.h"

namespace toolkit {
namespace {

constexpr uint8_t kLinkMarkedOpacity = 100;

}  // namespace

CItemButton::CItemButton(CView& parent)
    : CButtonBase(parent), action_icon_view_(CView::Create(inner_view())) {}

void CItemButton::ApplyAttributes(AttributeList attributes) {
  CButtonBase::ApplyAttributes(attributes);
  title().view().SetHeight(view().GetHeight());
  title().view().SetWidth(view().GetWidth());
}

void CItemButton::ApplyButtonAttribute(const Attribute& attribute) {
  switch (attribute.id()) {
    case Attr::FitHeight: title().view().SetFitHeight(attribute.flag()); break;
    case Attr::ActionIcon: action_icon_.normal_id = attribute.image_id(); break;
    case Attr::HoveredActionIcon:
      action_icon_.pointed_id = attribute.image_id();
      action_icon_view_.SetSize(ActionIcon::kSize, ActionIcon::kSize);
      break;
    default: break;
  }
}

void CItemButton::SetData(Value value) {
  CButtonBase::SetData(std::move(value));
  const auto text = ValueToText(GetData(), GetValueKind());
  if (!text) return;
  if (HasIconBesideTitle()) {
    plate().GetFitBoth() ? FitToTitleAndIcon(*text) : ShareWidthWithIcon(*text);
  } else {
    plate().GetFitBoth() ? FitToTitle(*text) : title().SetText(*text);
  }
  action_icon_view_.SetPosition(
      inner_view().GetWidth() - ActionIcon::kRightMargin - action_icon_view_.GetWidth(),
      (inner_view().GetHeight() - action_icon_view_.GetHeight()) / 2);
}

const ImageSource& CItemButton::GetIcon() const {
  return GetButtonLook() == Look::HoveredFocused ? style().icon.hovered : CButtonBase::GetIcon();
}

void CItemButton::UpdateAppearance() {
  CButtonBase::UpdateAppearance();
  plate().SetOpacity(IsOnlyLinkMarked() ? kLinkMarkedOpacity : gfx::kOpaque);
  UpdateActionIcon();
}

void CItemButton::UpdateActionIcon() {
  if (IsHovered() && action_icon_.IsSet()) {
    ImageSource{.set = style().icon.hovered.set, .id = action_icon_.id()}.ShowOn(action_icon_view_);
  } else if (action_icon_view_.GetDrawImage()) {
    action_icon_view_.SetDrawImage(false);
  }
}

void CItemButton::FireAction(uint64_t action) {
  ReportUserAction({.code = ControlEvent::Activate, .number = action});
}

void CItemButton::Activate() {
  view().WhileAlive([this] {
    FireAction();
    UpdateAppearance();
  });
}

void CItemButton::Click(const PointerEvent& event) {
  if (IsActive() && ActionIcon::IsInColumn(*this, inner_view().GetHeight(), event)) {
    FireAction(kSecondaryAction);
  }
}

void CItemButton::AuxButton(const PointerEvent& event) {
  if (IsActive() && !ActionIcon::IsInColumn(*this, inner_view().GetHeight(), event)) Activate();
}

void CItemButton::PointerEnter(const PointerEvent& event) {
  if (!IsActive()) return;
  const bool changed = action_icon_.TrackPointer(*this, inner_view().GetHeight(), event);
  if (!changed && IsHovered()) return;
  CButtonBase::PointerEnter(event);
  UpdateAppearance();
  CWidget::PointerEnter(event);
}

void CItemButton::PointerLeave(const PointerEvent& event) {
  action_icon_.pointed_at = false;
  if (EndHover(event)) CWidget::PointerLeave(event);
}

bool CItemButton::KeyPress(KeyAction action) {
  if (action == KeyAction::Enter) return true;
  switch (GetKeyScanCode()) {
    case ScanCode::F4: FireAction(kMainAction); return true;
    case ScanCode::Delete: FireAction(kSecondaryAction); return true;
    default: return CButtonBase::KeyPress(action);
  }
}

void CItemButton::FocusGained() {
  CButtonBase::FocusGained();
  UpdateAppearance();
}

void CItemButton::FocusLost() {
  CButtonBase::FocusLost();
  action_icon_.pointed_at = false;
  UpdateAppearance();
}

}  // namespace toolkit
