#include "post/textui/fields/time_control.h"

#include "engine/questions/control_value.h"
#include "platform/debug.h"
#include "platform/format.h"
#include "post/text/screen_buffer.h"
#include "post/widgets/application_state.h"

namespace post {
namespace {

constexpr int kLastHour = 23;
constexpr int kLastMinute = 59;

}  // namespace

Status TimeControl::Paint() {
  if (!editing_) {
    if (const auto time = engine::ReadDateTimeControl(record_)) time_ = *time;
  }
  const engine::ConditionState state = Condition();
  if (state == engine::ConditionState::Hidden) return Status::Unsupported;
  DrawPrompt(Prompt(), PromptColours());
  const int v = ValueColumn();
  DrawValue(u"[  :  :  ]", colours_.normal_foreground | background_);
  DrawField(Hour, v + 1, TwoDigits(time_.hour));
  DrawField(Minute, v + 4, TwoDigits(time_.minute));
  DrawField(Second, v + 7, TwoDigits(time_.second));
  MarkRowsDirty(area_.row, area_.row);
  return state == engine::ConditionState::Grayed ? kDrawnGrey : Status::Success;
}

uint16_t TimeControl::GetField(const efi::Time& time, int field) const {
  if (field == Hour) return time.hour;
  return field == Minute ? time.minute : time.second;
}

void TimeControl::SetField(efi::Time& time, int field, uint16_t value) const {
  const auto byte = static_cast<uint8_t>(value);
  if (field == Hour) time.hour = byte;
  if (field == Minute) time.minute = byte;
  if (field == Second) time.second = byte;
}

void TimeControl::Increment(efi::Time& time) {
  const int last = selected_ == Hour ? kLastHour : kLastMinute;
  const uint16_t value = GetField(time, selected_);
  SetField(time, selected_, value >= last ? 0 : value + 1);
  ReportIfFailed(Write(time), "Time not set");
}

void TimeControl::Decrement(efi::Time& time) {
  const int last = selected_ == Hour ? kLastHour : kLastMinute;
  const uint16_t value = GetField(time, selected_);
  SetField(time, selected_, value == 0 ? last : value - 1);
  ReportIfFailed(Write(time), "Time not set");
}

String TimeControl::FormatForEdit(int, uint16_t value) const { return TwoDigits(value); }

bool TimeControl::ClickOnRowCounts() const { return TextApplicationStatus().date_time_refresh; }

String& TimeControl::EditBuffer() const {
  // One for all time controls, since only the focused one is typed into.
  static String buffer;
  return buffer;
}

}  // namespace post
