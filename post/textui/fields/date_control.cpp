#include "post/textui/fields/date_control.h"

#include "engine/questions/control_value.h"
#include "engine/strings/hii_strings.h"
#include "platform/debug.h"
#include "platform/format.h"
#include "post/calendar.h"
#include "post/text/screen_buffer.h"
#include "post/text/text_layout.h"
#include "post/widgets/application_state.h"
#include "resources/string_id.h"

namespace post {
namespace {

constexpr int kLastMonth = 12;
constexpr int kLastDay = 31;
constexpr int kLastYear = 9999;
constexpr int kFirstSuspectDay = 29;  // From here on a day may not exist in its month.

constexpr StringId kWeekdays[] = {StringId::Sunday,    StringId::Monday,   StringId::Tuesday,
                                  StringId::Wednesday, StringId::Thursday, StringId::Friday,
                                  StringId::Saturday};

}  // namespace

Status DateControl::Paint() {
  if (TextApplicationStatus().date_time_refresh) return Status::Unsupported;
  const auto date = engine::ReadDateTimeControl(record_);
  const engine::ConditionState state = Condition();
  if (state == engine::ConditionState::Hidden) return Status::Unsupported;
  const efi::Time time = date ? *date : efi::Time{};

  DrawPrompt(Prompt(), PromptColours());
  String weekday = engine::GetHiiString(kWeekdays[DayOfWeek(time)]);
  if (weekday.empty()) weekday = u" ";
  const int v = ValueColumn();
  const uint8_t colours = colours_.normal_foreground | background_;
  DrawValue(Format(u"[%s XX/XX/XXXX]", weekday), colours);
  const int n = TextColumns(weekday);
  DrawField(Month, v + n + 2, TwoDigits(time.month));
  DrawField(Day, v + n + 5, TwoDigits(time.day));
  DrawField(Year, v + n + 8, Format(u"%04d", time.year));
  MarkRowsDirty(area_.row, area_.row);
  return state == engine::ConditionState::Grayed ? kDrawnGrey : Status::Success;
}

Handled DateControl::OnAction(ActionRecord& action) { return DateTimeControl::OnAction(action); }

uint16_t DateControl::GetField(const efi::Time& time, int field) const {
  if (field == Month) return time.month;
  return field == Day ? time.day : time.year;
}

void DateControl::SetField(efi::Time& time, int field, uint16_t value) const {
  if (field == Month) time.month = static_cast<uint8_t>(value);
  if (field == Day) time.day = static_cast<uint8_t>(value);
  if (field == Year) time.year = value;
}

// A step that makes an invalid date moves the day back to 1, then the year back by one.
void DateControl::Increment(efi::Time& time) {
  if (selected_ == Month) time.month = time.month >= kLastMonth ? 1 : time.month + 1;
  if (selected_ == Day) time.day = time.day >= kLastDay ? 1 : time.day + 1;
  if (selected_ == Year) time.year = time.year >= kLastYear ? 0 : time.year + 1;
  if (Succeeded(Write(time))) return;
  time.day = 1;
  if (Succeeded(Write(time))) return;
  --time.year;
  ReportIfFailed(Write(time), "Date not set");
}

// A step that makes an invalid date lowers the day while it may not exist, else moves the year on.
void DateControl::Decrement(efi::Time& time) {
  if (selected_ == Month) time.month = time.month < 2 ? kLastMonth : time.month - 1;
  if (selected_ == Day) time.day = time.day < 2 ? kLastDay : time.day - 1;
  if (selected_ == Year) time.year = time.year == 0 ? kLastYear : time.year - 1;
  while (Failed(Write(time))) {
    if (time.day < kFirstSuspectDay) {
      ++time.year;
      ReportIfFailed(Write(time), "Date not set");
      return;
    }
    --time.day;
  }
}

String DateControl::FormatForEdit(int field, uint16_t value) const {
  return field == Year ? Format(u"%04d", value) : TwoDigits(value);
}

bool DateControl::StoresTypedDigits() const { return !TextApplicationStatus().date_time_refresh; }
bool DateControl::ClickOnRowCounts() const { return TextApplicationStatus().date_time_refresh; }

String& DateControl::EditBuffer() const {
  // One for all date controls, since only the focused one is typed into.
  static String buffer;
  return buffer;
}

}  // namespace post
