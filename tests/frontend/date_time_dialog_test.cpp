// The date and time dialog: typing the fields, and setting the clock.

#include <array>

#include "tests/frontend/dialog_test.h"

namespace {

using DateTimeDialog = DialogTest;

TEST_F(DateTimeDialog, AYearWithoutTheTwentyNinthOfFebruaryLowersTheDayBeforeTheClockIsSet) {
  SetClock({2024, 2, 29, 10, 0, 0});
  BootToSetup();
  ClickText(u"10:00");  // The clock in the header.
  EXPECT_TRUE(Shows(u"System Date & Time setting"));
  Screenshot("date_time_dialog");

  Retype(u"2024", u"2023");
  ClickText(u"Save");
  EXPECT_FALSE(Shows(u"System Date & Time setting"));
  const efi::Time now = Clock();
  EXPECT_EQ(now.year, 2023);
  EXPECT_EQ(now.month, 2);
  EXPECT_EQ(now.day, 28);
}

TEST_F(DateTimeDialog, FieldsAreCorrectedAsTheyAreStored) {
  SetClock({2026, 4, 15, 10, 0, 0});
  BootToSetup();
  ClickText(u"10:00");
  Retype(u"15", u"31");
  EXPECT_TRUE(Shows(u"30"));
  Retype(u"2026", u"2100");
  EXPECT_TRUE(Shows(u"2097"));
  Retype(u"4", u"2");
  EXPECT_TRUE(Shows(u"28"));
  ClickText(u"Save");
  const efi::Time now = Clock();
  EXPECT_EQ(now.year, 2097);
  EXPECT_EQ(now.month, 2);
  EXPECT_EQ(now.day, 28);
}

TEST_F(DateTimeDialog, AClockThatRefusesTheTimeKeepsTheDialogOpen) {
  BootToSetup();
  ClickText(u"09:30");
  firmware.faults.Fail("SetTime", Status::DeviceError, 0, 1);
  ClickText(u"Save");
  EXPECT_TRUE(Shows(u"The clock did not take the date and time."));
  Press(kEnter);
  EXPECT_TRUE(Shows(u"System Date & Time setting"));
  ClickText(u"Save");
  EXPECT_FALSE(Shows(u"System Date & Time setting"));
}

// Once a field is typed the dialog stops following the clock, but Save sets only the half that
// was typed: the date here, while the time went on.
TEST_F(DateTimeDialog, SaveKeepsTheClockRunningInWhatWasNotTyped) {
  SetClock({2026, 4, 15, 10, 0, 0});
  BootToSetup();
  ClickText(u"10:00");
  Retype(u"2026", u"2030");
  RunFor(Seconds(40));
  Settle();
  EXPECT_TRUE(Shows(u"2030"));
  ClickText(u"Save");
  const efi::Time now = Clock();
  const std::array<int, 4> hour{now.year, now.month, now.day, now.hour};
  EXPECT_EQ(hour, (std::array{2030, 4, 15, 10}));
  EXPECT_GE(now.minute * 60 + now.second, 40) << int{now.minute} << ":" << int{now.second};
}

TEST_F(DateTimeDialog, CancelLeavesTheClockAlone) {
  SetClock({2026, 4, 15, 10, 0, 0});
  BootToSetup();
  ClickText(u"10:00");
  Retype(u"2026", u"2030");
  Press(Key::Escape);
  EXPECT_FALSE(Shows(u"System Date & Time setting"));
  EXPECT_EQ(Clock().year, 2026);
}

}  // namespace
