// The O.C. profile page: the drives and folders of USB sticks, and what the keys do there.
#pragma once

#include "resources/styles/widgets.h"

namespace frontend::style::oc_profile {

// Arranges the page as an information card across the top, then three columns for drives, folders
// and help, with Exit below. All positions are screen coordinates, and card texts are set in from
// the card's edges by hand, so a card and its texts must move together.
inline constexpr auto kRoot = kFullScreen + Navigation(PageNavigation::Linear);
inline constexpr auto kTitle = Box(110, 12, 600, 30) + kLargeHeading + Ink(color::kAccent);
inline constexpr auto kIntro = Box(110, 48, 880, 20) + kBody + Ink(color::kSoftText);

inline constexpr auto kCard = Box(40, 100, 944, 116) + Picture(ImageId::OcInfoCard);
inline constexpr auto kSubtitle = Box(60, 112, 600, 22) + kHeading;
inline constexpr auto kModel = Box(60, 142, 440, 18) + kBody + Ink(color::kSoftText);
inline constexpr auto kVersion = Box(60, 164, 440, 18) + kBody + Ink(color::kSoftText);
inline constexpr auto kDate = Box(60, 186, 440, 18) + kBody + Ink(color::kSoftText);
// As high as the three lines on its left, 142 to 204. Wrapped sets the width again and the later
// value wins, so keep both at 444.
inline constexpr auto kPath = Box(520, 142, 444, 62) + kBody + Wrapped(444);

inline constexpr auto kDriveTitle = Box(40, 232, 260, 22) + kHeading + Ink(color::kAccent);
inline constexpr auto kFolderTitle = Box(316, 232, 460, 22) + kHeading + Ink(color::kAccent);
inline constexpr auto kDriveList = Box(40, 260, 260, 360) + kOptionList;
// The columns are 16 apart: 300 to 316, and 776 to 792. Lists and help card all end at 620.
inline constexpr auto kFileList = Box(316, 260, 460, 360) + kOptionList;

inline constexpr auto kHelpCard = Box(792, 232, 192, 388) + Picture(ImageId::OcHelpCard);
inline constexpr auto kHelpIcon = Box(808, 248, 26, 26) + Picture(ImageId::HelpIcon);
inline constexpr auto kHelpTitle = Box(842, 250, 130, 22) + kHeading;
inline constexpr auto kHelpText =
    Box(808, 288, 164, 320) + kBody + Ink(color::kSoftText) + Wrapped(164);

inline constexpr auto kExit = Box(854, 648, 130, 35) + kPushButton;

}  // namespace frontend::style::oc_profile
