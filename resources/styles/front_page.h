// The front page with its five large buttons, the boot-order window and the BBS popup.
#pragma once

#include "resources/styles/widgets.h"

namespace frontend::style::front {

inline constexpr auto kRoot = kFullScreen + Navigation(PageNavigation::Linear);
inline constexpr auto kStart = At(90, 50) + Wrapped(400) + kDisplay;
inline constexpr auto kHint = At(90, 705) + Wrapped(400) + kBody + Ink(color::kMutedText);
inline constexpr auto kButtons =
    Box(90, 205, 844, 242) + With({{Attr::Orientation, toolkit::Orientation::Horizontal},
                                   {Attr::CrossExtra, 100},
                                   {Attr::LayoutLeft, 10},
                                   {Attr::LayoutTop, 10},
                                   {Attr::ColumnSpacing, 10},
                                   {Attr::RowSpacing, 10},
                                   {Attr::ListOffset, 10},
                                   {Attr::ListSpacing, 10}});
constexpr auto BigButton(ImageId icon) {
  return kPushButton + kSubheading + kLiveText +
         With({{Attr::IconLayout, toolkit::IconLayout::IconAbove},
               {Attr::IconSize, 72},
               {Attr::TitleWidth, 150},
               {Attr::Icon, icon}});
}
inline constexpr auto kSetupButton = BigButton(ImageId::SetupButton);
inline constexpr auto kContinueButton = BigButton(ImageId::ContinueButton);
inline constexpr auto kShellButton = BigButton(ImageId::ShellButton);
inline constexpr auto kBootOrderButton = BigButton(ImageId::BootOrderButton);
inline constexpr auto kBbsButton = BigButton(ImageId::BbsButton);

// ---- The boot-order window and the BBS popup share one shape

inline constexpr auto kBack =
    Box(40, 80, 48, 48) + With({{Attr::Image, ImageId::ArrowLeft},
                                {Attr::FocusedImage, ImageId::ArrowLeftActive},
                                {Attr::HoveredImage, ImageId::ArrowLeftActive}});
inline constexpr auto kTitle = Box(100, 88, 400, 32) + kLargeHeading;
inline constexpr auto kSideList = Box(0, 140, 320, 568);
inline constexpr auto kSideTab = Size(320, 40) + kHeading + Ink(color::kAccent) +
                                 Fill(color::kAccentShade) + Centered() +
                                 With(Attr::VAlign, Alignment::Center);
inline constexpr auto kRows =
    Box(340, 130, 580, 568) + With({{Attr::Orientation, toolkit::Orientation::Vertical},
                                    {Attr::ListOffset, 10},
                                    {Attr::ListSpacing, 10}});
constexpr auto Row(ImageId icon) { return DeviceRow(530, 50, 110, icon) + kHeading; }
inline constexpr auto kDiskRow = Row(ImageId::DiskIcon);
inline constexpr auto kOpticalRow = Row(ImageId::OpticalIcon);
inline constexpr auto kUsbRow = Row(ImageId::UsbIcon);
inline constexpr auto kFloppyRow = Row(ImageId::FloppyIcon);
inline constexpr auto kBbsList = kRows + kOptionList + With(Attr::Height, 400);
inline constexpr auto kBbsRow = Row(ImageId::DiskIcon);

}  // namespace frontend::style::front
