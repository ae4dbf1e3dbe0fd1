/*
 * Shows an overlay with six number fields and writes what they hold to the real-time clock. One
 * shared state carries the time on display: each tick reloads it from the firmware until a field
 * is being edited, and from then on it stands still. A confirmed number passes through StoreField,
 * which corrects it and notes whether it belongs to the date or to the time. Save reads the clock
 * afresh, lays the typed halves over that reading, and closes the window only if the clock accepts
 * the result.
 */
#include "frontend/dialogs/date_time_dialog.h"

#include <algorithm>

#include "engine/questions/control_value.h"
#include "frontend/dialogs/change_log.h"
#include "frontend/dialogs/message_box.h"
#include "frontend/elements/window.h"
#include "platform/firmware.h"
#include "post/calendar.h"
#include "resources/string_id.h"
#include "resources/styles/date_time_dialog.h"

namespace frontend {
namespace {

namespace date_time = style::date_time;

enum class TimeField : uint8_t { Year, Month, Day, Hour, Minute, Second };

// The years that the clock is set to, whatever is typed.
constexpr uint16_t kFirstYear = 1998;
constexpr uint16_t kLastYear = 2097;
constexpr uint16_t kLastMonth = 12;
constexpr uint16_t kLastHour = 23;
constexpr uint16_t kMinutesPerHour = 60;

struct FieldLimits {
  uint16_t minimum;
  uint16_t maximum;
};

// What a field lets the user type; storing may correct it further.
constexpr FieldLimits LimitsOf(TimeField field) {
  switch (field) {
    // Wider than the years that are stored: 1970 can be typed, but StoreField turns it into 1998,
    // and 2999 into 2097.
    case TimeField::Year: return {1970, 2999};
    case TimeField::Month: return {1, kLastMonth};
    // The same for every month, since the limits do not know which month is shown; StoreField cuts
    // the day to the month's length.
    case TimeField::Day: return {1, 31};
    case TimeField::Hour: return {0, kLastHour};
    default: return {0, kMinutesPerHour - 1};
  }
}

struct DateTimeDialog {
  Window window{Window::Kind::Overlay, Window::InputPanel::Yes};
  efi::Time time{};
  bool live = true;  // Follows the clock until the user edits a field.
  // What Save sets; the rest of the clock goes on as it runs.
  bool date_typed = false;
  bool time_typed = false;
};

DateTimeDialog& Dialog() {
  // The dialog's own state, made on first use and reached only through this function.
  static DateTimeDialog dialog;
  return dialog;
}

// The year matters too, because February has 29 days only in a leap year.
uint8_t DaysInMonth(const efi::Time& time) {
  return static_cast<uint8_t>(post::DaysInMonth(time.year, time.month));
}

uint16_t FieldValue(TimeField field) {
  const efi::Time& time = Dialog().time;
  switch (field) {
    case TimeField::Year: return time.year;
    case TimeField::Month: return time.month;
    case TimeField::Day: return time.day;
    case TimeField::Hour: return time.hour;
    case TimeField::Minute: return time.minute;
    case TimeField::Second: return time.second;
  }
  // Reached only by a value outside the enumeration, as each enumerator returns above.
  return 0;
}

// Serves minutes and seconds. A value too large becomes 0, not the nearest limit: 59 stays 59, 60
// gives 0.
uint8_t WithinMinutes(uint16_t value) {
  return static_cast<uint8_t>(value >= kMinutesPerHour ? 0 : value);
}

bool IsDateField(TimeField field) {
  return field == TimeField::Year || field == TimeField::Month || field == TimeField::Day;
}

// Marks the half as typed before the value is corrected, so confirming an unchanged number counts
// as typing it too.
void StoreField(TimeField field, uint16_t value) {
  (IsDateField(field) ? Dialog().date_typed : Dialog().time_typed) = true;
  efi::Time& time = Dialog().time;
  switch (field) {
    case TimeField::Year: time.year = std::clamp(value, kFirstYear, kLastYear); return;
    case TimeField::Month:
      time.month = static_cast<uint8_t>(std::clamp<uint16_t>(value, 1, kLastMonth));
      // The new month has to be stored first, as DaysInMonth reads it from the same time: with 31
      // on display, typing month 4 leaves day 30.
      time.day = std::min(time.day, DaysInMonth(time));
      return;
    case TimeField::Day:
      // Measured against the month and year on display at this moment: 31 typed while February
      // 2023 is shown becomes 28.
      time.day = static_cast<uint8_t>(std::clamp<uint16_t>(value, 1, DaysInMonth(time)));
      return;
    case TimeField::Hour: time.hour = static_cast<uint8_t>(value > kLastHour ? 0 : value); return;
    case TimeField::Minute: time.minute = WithinMinutes(value); return;
    case TimeField::Second: time.second = WithinMinutes(value); return;
  }
}

// Reads into a local, so that a failed read leaves the time on display as it was.
void ReadClock() {
  efi::Time now{};
  if (!Failed(RuntimeServices().GetTime(&now, nullptr))) Dialog().time = now;
}

void ReloadDateTime() {
  // Without this test the next tick would overwrite what the user has typed.
  if (!Dialog().live) return;
  ReadClock();
  Dialog().window.Refresh(UpdateState::Value);
}

// The dialog stopped following the clock at the first edit, so only the typed half is taken from
// it. A year typed after the day may have left a 29 February behind.
void SaveDateTime() {
  DateTimeDialog& dialog = Dialog();
  // Begins as the dialog's time, which is what gets written when the clock cannot be read.
  efi::Time time = dialog.time;
  if (!Failed(RuntimeServices().GetTime(&time, nullptr))) {
    // If only the date was typed and Save comes two minutes after the edit, the clock keeps those
    // two minutes and changes its date alone.
    if (dialog.date_typed) time = engine::TakeClockHalf(time, dialog.time, engine::ClockHalf::Date);
    if (dialog.time_typed) time = engine::TakeClockHalf(time, dialog.time, engine::ClockHalf::Time);
  }
  // Typing 29 February 2024 and then the year 2023 arrives here as day 29 and leaves as 28.
  time.day = std::clamp<uint8_t>(time.day, 1, DaysInMonth(time));
  if (Failed(RuntimeServices().SetTime(&time))) {
    // The message box is modal and puts this dialog back when it closes; returning without
    // CloseWindow keeps the dialog open for another attempt.
    ShowMessageBox(StringId::Error, StringId::ClockNotSet, MessageBoxType::Ok);
    return;
  }
  CloseWindow();
}

ElementTemplate Field(StyleKey style, TimeField field) {
  const FieldLimits limits = LimitsOf(field);
  return {ElementType::EditBox,
          style,
          ValueKind::Signed16,
          {.value = [field] { return FieldValue(field); },
           .options =
               [limits] {
                 return toolkit::NumberLimits{limits.minimum, limits.maximum, 1,
                                              toolkit::NumberDisplay::SignedDecimal};
               },
           .on_activate =
               [field](const ActionEvent& event) {
                 // An event without a number changes nothing and marks neither half as typed.
                 if (!event.number) return;
                 StoreField(field, static_cast<uint16_t>(*event.number));
                 // Refreshes the whole window, not this field alone: the stored value may differ
                 // from the typed one, and a new month may have changed the day.
                 Dialog().window.Refresh(UpdateState::Value);
               },
           .on_editing = [] { Dialog().live = false; }}};
}

void BuildDateTimeDialog() {
  // clang-format off
  Dialog().window.Build(Popup(style::kFullScreen,
                              {.on_escape = CloseWindow, .on_tick = ReloadDateTime}, {
      Image(style::kVeil),
      Image(date_time::kBand),
      Image(date_time::kBandRule),
      Label(date_time::kTitle, StringId::DateTimeTitle),
      Label(date_time::kHelp, StringId::DateTimeHelp),
      Label(date_time::kMonthLabel, StringId::Month),
      Label(date_time::kDayLabel, StringId::DayOfMonth),
      Label(date_time::kYearLabel, StringId::Year),
      Field(date_time::kMonth, TimeField::Month),
      Label(date_time::kDateDivider, u"/"),
      Field(date_time::kDay, TimeField::Day),
      Label(date_time::kYearDivider, u"/"),
      Field(date_time::kYear, TimeField::Year),
      Label(date_time::kHourLabel, StringId::Hour),
      Label(date_time::kMinuteLabel, StringId::Minute),
      Label(date_time::kSecondLabel, StringId::Second),
      Field(date_time::kHour, TimeField::Hour),
      Label(date_time::kMinuteDivider, u":"),
      Field(date_time::kMinute, TimeField::Minute),
      Label(date_time::kSecondDivider, u":"),
      Field(date_time::kSecond, TimeField::Second),
      Button(date_time::kSave, StringId::Save, SaveDateTime),
      Button(date_time::kCancel, StringId::Cancel, CloseWindow),
  }));
  // clang-format on
}

}  // namespace

// The state outlives the window, so the marks of an earlier visit are cleared here. The clock is
// read before the window is built, to give the fields their values at once rather than at the
// first tick.
void OpenDateTimeDialog() {
  Dialog().live = true;
  Dialog().date_typed = Dialog().time_typed = false;
  ReadClock();
  BuildDateTimeDialog();
  ShowWindow(Dialog().window);
}

}  // namespace frontend
