#include "post/calendar.h"

namespace post {

// Gauss's formula, which counts the months from March. The calendar repeats every 400 years, so
// adding one such cycle keeps the year positive without changing the result.
int DayOfWeek(const efi::Time& date) {
  const bool before_march = date.month < 3;
  const int month = before_march ? date.month + 10 : date.month - 2;
  const int full_year = date.year + 400 - (before_march ? 1 : 0);
  const int century = full_year / 100;
  const int year = full_year % 100;
  return (year + 5 * century + (13 * month - 1) / 5 + century / 4 + year / 4 + date.day) % 7;
}

}  // namespace post
