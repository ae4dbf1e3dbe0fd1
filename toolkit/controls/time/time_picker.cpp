#include "toolkit/controls/time/time_picker.h"

namespace toolkit {
namespace {

enum Column { kHour, kMinute, kSecond };

constexpr int kLastHour = 23;
constexpr int kLastMinuteOrSecond = 59;

}  // namespace

CPicker::Columns CTimePicker::ReadColumns(const efi::Time& time) const {
  return {time.hour, time.minute, time.second};
}

void CTimePicker::WriteColumns(const Columns& columns, efi::Time& time) const {
  time.hour = static_cast<uint8_t>(columns[kHour]);
  time.minute = static_cast<uint8_t>(columns[kMinute]);
  time.second = static_cast<uint8_t>(columns[kSecond]);
}

CPicker::Range CTimePicker::RangeOf(int column, const Columns&) const {
  return {0, column == kHour ? kLastHour : kLastMinuteOrSecond};
}

}  // namespace toolkit
