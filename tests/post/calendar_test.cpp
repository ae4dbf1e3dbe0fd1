#include "post/calendar.h"

#include "tests/support/gtest.h"

namespace post {
namespace {

TEST(Calendar, DayOfWeekFollowsTheGregorianRules) {
  const struct {
    const char* name;
    efi::Time date;
    int weekday;  // 0 is Sunday.
  } cases[] = {
      {"new year 2024", {.year = 2024, .month = 1, .day = 1}, 1},
      {"leap day of a 400th year", {.year = 2000, .month = 2, .day = 29}, 2},
      {"March of a century without a leap day", {.year = 1900, .month = 3, .day = 1}, 4},
      {"end of February", {.year = 2023, .month = 2, .day = 28}, 2},
      {"last day of a year", {.year = 2026, .month = 12, .day = 31}, 4},
      {"the clock's first year", {.year = 1, .month = 1, .day = 1}, 1},
  };
  for (const auto& test : cases) EXPECT_EQ(DayOfWeek(test.date), test.weekday) << test.name;
}

TEST(Calendar, FebruaryHasItsLeapDayByTheGregorianRule) {
  EXPECT_EQ(DaysInMonth(2024, 2), 29);
  EXPECT_EQ(DaysInMonth(1900, 2), 28);
  EXPECT_EQ(DaysInMonth(2000, 2), 29);
  EXPECT_EQ(DaysInMonth(2026, 4), 30);
  EXPECT_EQ(DaysInMonth(2026, 12), 31);
}

}  // namespace
}  // namespace post
