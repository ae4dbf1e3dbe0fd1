#include "toolkit/controls/basic/label.h"

#include "toolkit/core/text/text_view.h"

namespace toolkit {
namespace {

constexpr int kDefaultTextWidth = 300;

}  // namespace

CLabel::CLabel(CView& parent) : CControlBase(parent), text_view_(CreateControlText(inner_view())) {
  view().SetHasContent(false);
  text_view_.style().vertical_alignment = Alignment::Start;
  text_view_.view().SetWidth(kDefaultTextWidth);
  text_view_.view().SetFitHeight(true);
}

CView* CLabel::GetContentView() { return &text_view_.view(); }

void CLabel::ApplyAttributes(AttributeList attributes) {
  CControlBase::ApplyAttributes(attributes);
  TextStyle& text_style = text_view_.style();
  for (const Attribute& attribute : attributes) {
    switch (attribute.id()) {
      case Attr::HAlign: text_style.horizontal_alignment = attribute.as<Alignment>(); break;
      case Attr::VAlign: text_style.vertical_alignment = attribute.as<Alignment>(); break;
      case Attr::FixedHeight: fixed_height_ = attribute.number(); break;
      default: break;
    }
  }
  style().ApplyFontTo(text_view_);

  CView& text = text_view_.view();
  ChangeBackgroundIfSet(text, style().background.normal);
  AdoptViewBackground();
  fit_height_ = view().GetFitHeight();
  if (!fit_height_) fixed_height_ = view().GetHeight();
  text.SetFitHeight(fit_height_ || text_style.vertical_alignment == Alignment::Center);
  text.SetFitWidth(view().GetFitWidth());
  HeightChanged();
  text.MarkDirty();
}

void CLabel::FitHeightToText() {
  fit_height_ = true;
  text_view_.view().SetFitHeight(true);
}

void CLabel::SetData(Value value) {
  CControlBase::SetData(std::move(value));
  if (GetData().has_value()) ShowText(ValueToText(GetData(), GetValueKind()).value_or(u""));
  FitToText();
}

void CLabel::ShowText(StringView text) {
  if (!text.empty() && !fit_height_ && fixed_height_ != 0) view().SetHeight(fixed_height_);

  // A text view fits one way at a time, and its height depends on its width.
  CView& text_view = text_view_.view();
  if (text_view.GetFitWidth() && text_view.GetFitHeight()) {
    text_view.SetFitHeight(false);
    text_view_.SetText(text);
    text_view.SetFitHeight(true);
  }
  text_view_.SetText(text);
}

void CLabel::FitToText() {
  const CView& text = text_view_.view();
  const bool empty = text_view_.text().empty();
  if (fit_height_) {
    const int height =
        text.GetHeight() > fixed_height_ ? text.GetHeight() + 2 * content_inset().y : fixed_height_;
    view().SetHeight(empty ? 0 : height);
  }
  if (text.GetFitWidth()) view().SetWidth(empty ? 0 : text.GetWidth() + 2 * content_inset().x);
  CenterTextIfAsked(text_view_);
}

void CLabel::SetState(ControlState state) {
  CControlBase::SetState(state);
  if (state != ControlState::Hidden) UpdateAppearance();
}

void CLabel::UpdateAppearance() {
  const Look look = GetLook();
  ChangeForegroundIfSet(text_view_.view(), style().text[look]);
  const gfx::Color background = style().background[look];
  if (background != 0 || look == Look::Normal) ChangeBackground(view(), background);
}

void CLabel::Click(const PointerEvent&) {
  if (!IsActive()) return;
  UpdateAppearance();
  Report({ControlEvent::LabelClicked});
}

void CLabel::FocusGained() {
  CControlBase::FocusGained();
  UpdateAppearance();
}

void CLabel::FocusLost() {
  CControlBase::FocusLost();
  UpdateAppearance();
}

void CLabel::WidthChanged() {
  CControlBase::WidthChanged();
  if (!text_view_.view().GetFitWidth()) text_view_.view().SetWidth(inner_view().GetWidth());
}

void CLabel::HeightChanged() {
  CControlBase::HeightChanged();
  if (!text_view_.view().GetFitHeight()) text_view_.view().SetHeight(inner_view().GetHeight());
  CenterTextIfAsked(text_view_);
}

}  // namespace toolkit
