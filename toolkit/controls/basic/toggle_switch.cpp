#include "toolkit/controls/basic/toggle_switch.h"

#include "engine/strings/hii_strings.h"
#include "engine/strings/languages.h"
#include "resources/string_id.h"
#include "toolkit/core/text/text_view.h"
#include "toolkit/core/view/frame_buffer.h"

namespace toolkit {
namespace {

constexpr int kLabelSize = 14;

CTextView& CreateLabel(CView& track) {
  auto& label = Create<CTextView>(track);
  label.style().size = ScaleText(kLabelSize);
  label.view().SetForegroundColor(kDefaultHighlightColor);
  label.view().SetFitBoth(true);
  return label;
}

void CenterLabel(CTextView& label, int center_x, int center_y) {
  label.SetText(String{label.text()});  // It is fitted within the track, which may have changed.
  CView& view = label.view();
  view.SetPosition(center_x - view.GetWidth() / 2, center_y - view.GetHeight() / 2);
}

}  // namespace

CToggleSwitch::CToggleSwitch(CView& parent)
    : CControlBase(parent),
      track_(CView::Create(inner_view())),
      left_label_(CreateLabel(track_)),
      right_label_(CreateLabel(track_)),
      on_label_(StringId::SwitchOn),
      off_label_(StringId::SwitchOff) {}

void CToggleSwitch::ApplyAttributes(AttributeList attributes) {
  CControlBase::ApplyAttributes(attributes);
  for (const Attribute& attribute : attributes) {
    switch (attribute.id()) {
      case Attr::SwitchLabels: labels_shown_ = attribute.flag(); break;
      case Attr::OnLabel: on_label_ = attribute.as<StringId>(); break;
      case Attr::OffLabel: off_label_ = attribute.as<StringId>(); break;
      case Attr::OnPictures: KeepPictures(on_images_, attribute); break;
      case Attr::OffPictures: KeepPictures(off_images_, attribute); break;
      default: break;
    }
  }
  left_label_.view().SetVisible(labels_shown_);
  right_label_.view().SetVisible(labels_shown_);
  NameLabels();
  UpdateAppearance();
}

void CToggleSwitch::SetData(Value value) {
  if (value.has_value()) {
    on_ = value.number_or(0) != 0;
    NameLabels();
  }
  CControlBase::SetData(std::move(value));
}

void CToggleSwitch::SetState(ControlState state) {
  CControlBase::SetState(state);
  if (state != ControlState::Hidden) UpdateAppearance();
}

void CToggleSwitch::Activate() {
  if (view().IsFocusable()) Report({.code = ControlEvent::Activate, .number = !on_});
}

void CToggleSwitch::UpdateAppearance() {
  const Look look = IsGreyed() ? Look::Disabled : GetLook();
  TrackImage(look).ShowOn(track_);
  ChangeForegroundIfSet(left_label_.view(), style().text[look]);
  ChangeForegroundIfSet(right_label_.view(), style().text[look]);
}

void CToggleSwitch::Click(const PointerEvent& event) {
  const int middle = view().GetWidth() / 2;
  if (IsActive() && (on_ ? event.x > middle : event.x < middle)) Activate();
}

void CToggleSwitch::PointerEnter(const PointerEvent& event) {
  if (BeginHover(event)) ReportUserAction({.code = ControlEvent::PointerIn, .number = 0});
}

void CToggleSwitch::PointerLeave(const PointerEvent& event) {
  if (EndHover(event)) ReportUserAction({.code = ControlEvent::PointerOut, .number = 1});
}

bool CToggleSwitch::KeyPress(KeyAction action) {
  if (action != KeyAction::Enter) return CControlBase::KeyPress(action);
  Activate();
  return true;
}

void CToggleSwitch::FocusGained() {
  CControlBase::FocusGained();
  UpdateAppearance();
}

void CToggleSwitch::FocusLost() {
  CControlBase::FocusLost();
  UpdateAppearance();
}

void CToggleSwitch::WidthChanged() {
  CControlBase::WidthChanged();
  track_.SetWidth(inner_view().GetWidth());
  ArrangeLabels();
}

void CToggleSwitch::HeightChanged() {
  CControlBase::HeightChanged();
  track_.SetHeight(inner_view().GetHeight());
  ArrangeLabels();
}

// Named again only when the setup's language has changed since.
void CToggleSwitch::NameLabels() {
  if (!labels_shown_) return;
  if (!left_label_.text().empty() && named_in_ == engine::LanguageState()) return;
  named_in_ = engine::LanguageState();
  left_label_.SetText(engine::GetHiiString(on_label_));
  right_label_.SetText(engine::GetHiiString(off_label_));
  ArrangeLabels();
}

void CToggleSwitch::ArrangeLabels() {
  CenterLabel(left_label_, track_.GetWidth() / 4, track_.GetHeight() / 2);
  CenterLabel(right_label_, 3 * track_.GetWidth() / 4, track_.GetHeight() / 2);
}

// A look without both its pictures takes the normal ones, so that the state always shows.
const ImageSource& CToggleSwitch::TrackImage(Look look) const {
  if (look != Look::Normal && on_images_[look].IsSet() && off_images_[look].IsSet()) {
    return (on_ ? on_images_ : off_images_)[look];
  }
  const bool only_off_file = !on_images_.normal.file && off_images_.normal.file;
  return on_ && !only_off_file ? on_images_.normal : off_images_.normal;
}

}  // namespace toolkit
