#pragma once

#include "platform/efi/system.h"

namespace post {

// The Gregorian weekday of a date: 0 for Sunday to 6 for Saturday.
int DayOfWeek(const efi::Time& date);

// By the Gregorian rule. Months count from 1.
constexpr int DaysInMonth(int year, int month) {
  constexpr int kFebruary = 2, kApril = 4, kJune = 6, kSeptember = 9, kNovember = 11;
  const bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
  if (month == kFebruary) return leap ? 29 : 28;
  return month == kApril || month == kJune || month == kSeptember || month == kNovember ? 30 : 31;
}

}  // namespace post
