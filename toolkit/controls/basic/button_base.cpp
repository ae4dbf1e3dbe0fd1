#include "toolkit/controls/basic/button_base.h"

#include "toolkit/core/text/text_view.h"

namespace toolkit {
namespace {

// A row of icon and title: where its first part starts, where the second starts beyond the first
// one's width, and what the row takes beyond both widths.
constexpr int kRowStart = 2;
constexpr int kSecondPartOffset = 5;
constexpr int kRowPadding = 9;

constexpr uint8_t kLinkMarkAlpha = 0x14;

int CenteredIn(int room, int length) { return room / 2 - length / 2; }

}  // namespace

CButtonBase::CButtonBase(CView& parent)
    : CControlBase(parent),
      plate_(CView::Create(inner_view())),
      title_(CreateControlText(plate_)),
      icon_view_(CView::Create(inner_view())) {
  title_.view().SetFitBoth(true);
  title_.view().SetFitHeight(true);
  view().SetFocusable(true);
}

void CButtonBase::ApplyAttributes(AttributeList attributes) {
  CControlBase::ApplyAttributes(attributes);
  for (const Attribute& attribute : attributes) {
    ApplySharedAttribute(attribute);
    ApplyButtonAttribute(attribute);
  }
  style().ApplyFontTo(title_);
  AdoptViewBackground();
  if (title_background_ == 0) title_background_ = title_.view().GetBackgroundColor();
}

void CButtonBase::ApplySharedAttribute(const Attribute& attribute) {
  switch (attribute.id()) {
    case Attr::HAlign:
      // A title that wraps stands centred line by line, as it does on one line.
      title_.style().center_lines = attribute.as<Alignment>() == Alignment::Center;
      return title_.view().SetHAlign(attribute.as<Alignment>());
    case Attr::VAlign: return title_.view().SetVAlign(attribute.as<Alignment>());
    case Attr::FitBoth: return title_.view().SetFitBoth(attribute.flag());
    case Attr::TextX: return title_.view().SetX(attribute.number());
    case Attr::FitTitle: return plate_.SetFitBoth(attribute.flag());
    case Attr::IconSize: return icon_view_.SetSize(attribute.number(), attribute.number());
    case Attr::TitleWidth: title_width_ = attribute.number(); return view().SetWidth(title_width_);
    case Attr::IconLayout: icon_layout_ = attribute.as<IconLayout>(); return;
    case Attr::FocusedTitleBackground: focused_title_background_ = attribute.color(); return;
    default: return;
  }
}

void CButtonBase::SetState(ControlState state) {
  CControlBase::SetState(state);
  if (state != ControlState::Hidden) UpdateAppearance();
}

void CButtonBase::WidthChanged() {
  CControlBase::WidthChanged();
  plate_.SetWidth(inner_view().GetWidth());
}

void CButtonBase::HeightChanged() {
  CControlBase::HeightChanged();
  plate_.SetHeight(inner_view().GetHeight());
}

bool CButtonBase::HasIconBesideTitle() const {
  return icon_layout_ == IconLayout::IconLeft || icon_layout_ == IconLayout::IconRight;
}

bool CButtonBase::HasIcon() const {
  const ByLook<ImageSource>& icon = style().icon;
  return icon.normal.IsSet() || icon.focused.IsSet() || icon.disabled.IsSet() ||
         icon.hovered.IsSet() || icon.hovered_focused.IsSet();
}

void CButtonBase::ShowTitleAtFullWidth(StringView text) {
  // The title wraps at the width of the plate.
  title_.view().SetWidth(title_width_);
  if (plate_.GetFitBoth()) plate_.SetWidth(title_width_);
  title_.SetText(text);
}

void CButtonBase::FitToTitle(StringView text) {
  ShowTitleAtFullWidth(text);
  // The room before the title is left behind it too.
  view().SetWidth(title_.view().GetWidth() + 2 * title_.view().GetX());
}

void CButtonBase::FitToTitleAndIcon(StringView text) {
  if (!HasIcon()) return FitToTitle(text);
  ShowTitleAtFullWidth(text);
  const int text_width = title_.view().GetWidth();
  view().SetWidth(icon_view_.GetWidth() + text_width + kRowPadding);
  plate_.SetWidth(text_width);
  ArrangeRow();
}

void CButtonBase::ShareWidthWithIcon(StringView text) {
  const int text_width = view().GetWidth() - icon_view_.GetWidth() - kSecondPartOffset;
  plate_.SetWidth(text_width);
  title_.view().SetWidth(text_width);
  title_.SetText(text);
  if (HasIcon()) {
    ArrangeRow();
  } else {
    view().SetWidth(title_.view().GetWidth());
  }
}

void CButtonBase::ArrangeRow() {
  const bool icon_first = icon_layout_ == IconLayout::IconLeft;
  CView& first = icon_first ? icon_view_ : plate_;
  CView& second = icon_first ? plate_ : icon_view_;
  first.SetX(kRowStart);
  second.SetX(first.GetWidth() + kSecondPartOffset);

  const int height = view().GetHeight();
  title_.view().SetY(CenteredIn(height, title_.view().GetHeight()));
  if (icon_view_.GetHeight() < height) icon_view_.SetY(CenteredIn(height, icon_view_.GetHeight()));
}

void CButtonBase::StackIconAndTitle(StringView text) {
  ShowTitleAtFullWidth(text);
  if (!HasIcon()) return;
  CView& title = title_.view();
  view().SetSize(title_width_, icon_view_.GetHeight() + title.GetHeight());
  icon_view_.SetPosition(CenteredIn(title_width_, icon_view_.GetWidth()), 0);
  plate_.SetPosition(0, icon_view_.GetHeight());
  plate_.SetSize(title_width_, title.GetHeight());
  title.SetPosition(CenteredIn(title_width_, title.GetWidth()), 0);
}

bool CButtonBase::IsOnlyLinkMarked() const {
  return IsLinkMarked() && !IsGreyed() && GetLook() == Look::Normal;
}

Look CButtonBase::GetButtonLook() const {
  if (IsGreyed()) return Look::Disabled;
  return IsOnlyLinkMarked() ? Look::Focused : GetLook();
}

void CButtonBase::UpdateAppearance() {
  CControlBase::UpdateAppearance();
  const Look look = GetButtonLook();
  UpdatePlate(look);
  ChangeForegroundIfSet(title_.view(), GetTitleColor());
  if (look == Look::Focused || look == Look::HoveredFocused) {
    ChangeBackgroundIfSet(title_.view(), focused_title_background_);
  } else if (look != Look::Disabled) {
    ChangeBackground(title_.view(), title_background_);
  }
  if (icon_layout_ != IconLayout::TitleOnly) GetIcon().ShowOn(icon_view_);
}

void CButtonBase::UpdatePlate(Look look) {
  const bool has_image = style().image[look].ShowOn(plate_);
  const gfx::Color background = style().background[look];
  if (look == Look::Normal) {
    if (!has_image && plate_.GetDrawImage()) plate_.SetDrawImage(false);
    ChangeBackground(view(), background);
  } else if (!has_image && background != 0) {
    ChangeBackground(view(),
                     IsOnlyLinkMarked() ? gfx::WithAlpha(background, kLinkMarkAlpha) : background);
  }
}

}  // namespace toolkit
