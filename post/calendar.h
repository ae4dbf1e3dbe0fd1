#pragma once

#include "platform/efi/system.h"

namespace post {

// The Gregorian weekday of a date: 0 for Sunday to 6 for Saturday.
int DayOfWeek(const efi::Time& date);

}  // namespace post
