#include "toolkit/controls/time/clock.h"

#include <algorithm>

#include "engine/strings/hii_strings.h"
#include "engine/strings/languages.h"
#include "platform/firmware.h"
#include "post/calendar.h"
#include "resources/string_id.h"
#include "toolkit/core/text/text_view.h"
#include "toolkit/core/view/frame_buffer.h"

namespace toolkit {
namespace {

// Sunday first, as DayOfWeek counts.
constexpr StringId kWeekdays[] = {StringId::Sunday,    StringId::Monday,   StringId::Tuesday,
                                  StringId::Wednesday, StringId::Thursday, StringId::Friday,
                                  StringId::Saturday};
constexpr int kRefreshTicks = 1;

// In design pixels.
constexpr int kIconX = 152;
constexpr int kIconSize = 18;
struct Line {
  int x;
  int width;
  int height;
  int text_size;
};
constexpr Line kSmallLine{.x = 0, .width = 64, .height = 15, .text_size = 12};
constexpr Line kLargeLine{.x = 70, .width = 82, .height = 36, .text_size = 32};
// A long weekday is drawn smaller rather than wrapped. The small lines end a little short of the
// time, which stands beside them.
constexpr int kSmallestWeekdaySize = 9;
constexpr int kDateDrop = 2;
constexpr int kTimeLift = 2;

CTextView& CreateLine(CView& parent, const Line& line) {
  auto& text = Create<CTextView>(parent);
  text.style().size = ScaleText(line.text_size);
  text.view().SetForegroundColor(gfx::kWhite);
  text.view().SetX(ScaleX(line.x));
  text.view().SetSize(ScaleX(line.width), ScaleY(line.height));
  return text;
}

// `y` is in pixels of the screen.
void CenterOn(CTextView& text, int y) { text.view().SetY(y - text.view().GetHeight() / 2); }

}  // namespace

CClock::CClock(CView& parent)
    : CControlBase(parent),
      icon_button_(Create<CButton>(inner_view())),
      date_text_(CreateLine(inner_view(), kSmallLine)),
      time_text_(CreateLine(inner_view(), kLargeLine)),
      weekday_text_(CreateLine(inner_view(), kSmallLine)) {
  weekday_text_.style().multi_line = false;
  weekday_text_.style().smallest_size = ScaleText(kSmallestWeekdaySize);
  view().SetFocusable(true);
  icon_button_.view().SetX(ScaleX(kIconX));
  icon_button_.view().SetSize(ScaleX(kIconSize), ScaleY(kIconSize));
  icon_button_.SetActionId(this);
  icon_button_.SetActionCallback([this](ActionId, const ActionEvent& event) {
    if (event.code != ControlEvent::PointerIn && event.code != ControlEvent::PointerOut) Activate();
  });
  timer_.Start(kRefreshTicks, [this] { Refresh(); });
}

void CClock::Refresh() {
  efi::Time now{};
  if (Failed(RuntimeServices().GetTime(&now, nullptr))) return;
  const std::array<int, 5> reading{now.year, now.month, now.day, now.hour, now.minute};
  const bool same_language = engine::LanguageState() == shown_language_;
  if (std::exchange(shown_, reading) == reading && same_language) return;
  if (!same_language) shown_language_ = engine::LanguageState();

  date_text_.SetText(ValueToText(now, ValueKind::Date).value_or(u""));
  time_text_.SetText(TimeToText(now, /*without_seconds=*/true));
  weekday_text_.SetText(engine::GetHiiString(kWeekdays[post::DayOfWeek(now)]));
}

void CClock::ApplyAttributes(AttributeList attributes) {
  CControlBase::ApplyAttributes(attributes);
  for (const Attribute& attribute : attributes) ShowIconNamedBy(attribute.id());
  for (CTextView* text : {&date_text_, &time_text_, &weekday_text_}) {
    text->style().font_key = style().font_key;
  }
  ArrangeTexts();
  // The new look needs the texts again, even when the time has not moved on.
  shown_.reset();
  Refresh();
}

void CClock::SetState(ControlState state) {
  CControlBase::SetState(state);
  icon_button_.SetState(state);
}

CView* CClock::GetContentView() { return &date_text_.view(); }

void CClock::Activate() { ReportUserAction({.code = ControlEvent::Activate}); }

void CClock::UpdateAppearance() {
  const Look look = IsHovered() ? Look::Hovered : IsFocused() ? Look::Focused : Look::Normal;
  for (CTextView* text : {&date_text_, &time_text_, &weekday_text_}) {
    ChangeForegroundIfSet(text->view(), style().text[look]);
  }
}

void CClock::Click(const PointerEvent&) {
  if (IsActive()) Activate();
}

void CClock::PointerEnter(const PointerEvent& event) {
  if (BeginHover(event)) CViewDelegate::PointerEnter(event);
}

void CClock::PointerLeave(const PointerEvent& event) {
  if (EndHover(event)) CViewDelegate::PointerLeave(event);
}

bool CClock::KeyPress(KeyAction action) {
  if (action != KeyAction::Enter) return CControlBase::KeyPress(action);
  Activate();
  return true;
}

void CClock::FocusGained() {
  CControlBase::FocusGained();
  UpdateAppearance();
}

void CClock::FocusLost() {
  CControlBase::FocusLost();
  UpdateAppearance();
}

// The icon does not follow the look: it is the one that the style names last.
void CClock::ShowIconNamedBy(Attr id) {
  const auto& icons = style().icon;
  CView& button = icon_button_.view();
  if (id == Attr::Icon || id == Attr::IconSet) icons.normal.ShowOn(button);
  if (id == Attr::FocusedIcon || id == Attr::FocusedIconSet) icons.focused.ShowOn(button);
  if (id == Attr::DisabledIcon || id == Attr::DisabledIconSet) icons.disabled.ShowOn(button);
}

void CClock::ArrangeTexts() {
  const int height = view().GetHeight();
  CenterOn(date_text_, height / 4 + ScaleY(kDateDrop));
  CenterOn(time_text_, height / 2 - ScaleY(kTimeLift));
  CenterOn(weekday_text_, height / 4 + height / 2);
}

}  // namespace toolkit
