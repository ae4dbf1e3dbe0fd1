// The flash tool: a full screen with the BIOS that runs and the one chosen, the drives and the
// files, and the progress of a write; and the popup that asks where the new BIOS comes from.
#pragma once

#include "resources/styles/widgets.h"

namespace frontend::style::flash {

inline constexpr auto kRoot = kFullScreen;
inline constexpr auto kTitle = Box(105, 26, 600, 30) + kLargeHeading;
inline constexpr auto kInternetButton = Box(804, 28, 190, 32) + kPushButton;

// Two panels side by side: the BIOS that runs, and the one in the chosen file.
constexpr auto Panel(int x) { return Box(x, 100, 462, 130) + Fill(color::kPanel); }
inline constexpr auto kCurrentPanel = Panel(30);
inline constexpr auto kNewPanel = Panel(532);
constexpr auto PanelHeading(int x) { return Box(x + 20, 112, 420, 22) + kHeading; }
inline constexpr auto kCurrentHeading = PanelHeading(30);
inline constexpr auto kNewHeading = PanelHeading(532);
constexpr auto PanelLine(int x, int line) {
  return Box(x + 20, 146 + 26 * line, 420, 20) + kBody + Ink(color::kSoftText);
}
inline constexpr auto kCurrentModel = PanelLine(30, 0);
inline constexpr auto kCurrentVersion = PanelLine(30, 1);
inline constexpr auto kCurrentDate = PanelLine(30, 2);
inline constexpr auto kNewModel = PanelLine(532, 0);
inline constexpr auto kNewVersion = PanelLine(532, 1);
inline constexpr auto kNewDate = PanelLine(532, 2);

inline constexpr auto kFilePath = Box(30, 248, 964, 20) + kBody + Ink(color::kAccent);
inline constexpr auto kDriveList = Box(30, 278, 300, 300) + kOptionList;
inline constexpr auto kFolderList = Box(346, 278, 648, 300) + kOptionList;

inline constexpr auto kHelpArea = Box(30, 592, 964, 44);
inline constexpr auto kHelpTitle = Box(0, 0, 964, 20) + kSubheading;
inline constexpr auto kHelpText = Box(0, 24, 964, 18) + kCaption;
inline constexpr auto kStatusLine = Box(100, 614, 770, 20) + kBody;
inline constexpr auto kProgressBar =
    Box(100, 640, 770, 20) + With({{Attr::Background, color::kField}});
inline constexpr auto kFooter = Box(0, 690, 1024, 78) + Fill(color::kPanel);
inline constexpr auto kExitButton = Box(874, 708, 120, 35) + kPushButton;

// The question of the update method.
inline constexpr auto kMethodBand = Band(254, 260);
inline constexpr auto kMethodTitle = Box(212, 276, 600, 28) + kLargeHeading + Centered();
inline constexpr auto kMethodText = Box(212, 318, 600, 20) + kBody + Centered();
inline constexpr auto kMethodRule = Box(212, 350, 600, 1) + Fill(color::kOutline);
inline constexpr auto kStorageButton = Box(212, 374, 290, 40) + kPushButton;
inline constexpr auto kInternetMethodButton = Box(522, 374, 290, 40) + kPushButton;
inline constexpr auto kNextButton = Box(692, 450, 120, 35) + kPushButton;

}  // namespace frontend::style::flash
