// The date and time dialog: the date on the left, the time on the right, a field for each part.
#pragma once

#include "resources/styles/widgets.h"

namespace frontend::style::date_time {

inline constexpr auto kBand = Band(229, 350);
inline constexpr auto kBandRule = BandRule(229);
inline constexpr auto kTitle = Box(152, 245, 720, 24) + kHeading;
inline constexpr auto kHelp = At(152, 277) + Wrapped(720) + kBody + Ink(color::kSoftText);

inline constexpr int kLabelY = 350;
inline constexpr int kFieldY = 376;
constexpr auto PartLabel(int x, int width) {
  return Box(x, kLabelY, width, 20) + kCaption + Centered();
}
constexpr auto PartField(int x, int width) { return Box(x, kFieldY, width, 36) + kEditBox; }
constexpr auto Divider(int x) { return Box(x, kFieldY + 8, 16, 20) + kSubheading + Centered(); }

inline constexpr auto kMonthLabel = PartLabel(152, 72);
inline constexpr auto kMonth = PartField(152, 72);
inline constexpr auto kDateDivider = Divider(224);
inline constexpr auto kDayLabel = PartLabel(240, 72);
inline constexpr auto kDay = PartField(240, 72);
inline constexpr auto kYearDivider = Divider(312);
inline constexpr auto kYearLabel = PartLabel(328, 104);
inline constexpr auto kYear = PartField(328, 104);

inline constexpr auto kHourLabel = PartLabel(592, 72);
inline constexpr auto kHour = PartField(592, 72);
inline constexpr auto kMinuteDivider = Divider(664);
inline constexpr auto kMinuteLabel = PartLabel(680, 72);
inline constexpr auto kMinute = PartField(680, 72);
inline constexpr auto kSecondDivider = Divider(752);
inline constexpr auto kSecondLabel = PartLabel(768, 72);
inline constexpr auto kSecond = PartField(768, 72);

inline constexpr auto kSave = Box(600, 516, 130, 35) + kPushButton;
inline constexpr auto kCancel = Box(742, 516, 130, 35) + kPushButton;

}  // namespace frontend::style::date_time
