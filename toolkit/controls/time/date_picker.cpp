#include "toolkit/controls/time/date_picker.h"

#include "post/calendar.h"

namespace toolkit {
namespace {

enum Column { kDay, kMonth, kYear };

constexpr int kMonthsPerYear = 12;
constexpr int kFirstYear = 1990;
constexpr int kLastYear = 2100;

}  // namespace

CPicker::Columns CDatePicker::ReadColumns(const efi::Time& time) const {
  return {time.day, time.month, time.year};
}

void CDatePicker::WriteColumns(const Columns& columns, efi::Time& time) const {
  time.day = static_cast<uint8_t>(columns[kDay]);
  time.month = static_cast<uint8_t>(columns[kMonth]);
  time.year = static_cast<uint16_t>(columns[kYear]);
}

CPicker::Range CDatePicker::RangeOf(int column, const Columns& columns) const {
  switch (column) {
    case kDay: return {1, post::DaysInMonth(columns[kYear], columns[kMonth])};
    case kMonth: return {1, kMonthsPerYear};
    default: return {kFirstYear, kLastYear};
  }
}

}  // namespace toolkit
