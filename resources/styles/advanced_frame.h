// The frame of the advanced mode, its hardware-monitor panel and the FAQ popup.
#pragma once

#include "resources/styles/widgets.h"
#include "toolkit/controls/layouts/grid_layout.h"

namespace frontend::style::frame {

inline constexpr auto kRoot = kFullScreen + Navigation(PageNavigation::Tabbed);

inline constexpr auto kHeader = Box(0, 0, 1024, 75) + Navigation(PageNavigation::RowExitBoth);
inline constexpr auto kClockBox = Box(18, 38, 170, 36) + Navigation(PageNavigation::PassThrough);
inline constexpr auto kHeaderClock = Size(170, 36) + kClock;
inline constexpr auto kHeaderDivider = Box(197, 44, 1, 24) + Fill(color::kOutline);
inline constexpr auto kButtonRow =
    Box(208, 46, 816, 20) +
    With({{Attr::ListOffset, 6}, {Attr::ListSpacing, 22}, {Attr::NoWrap, true}});

inline constexpr auto kHinted = With(Attr::ReportHover, true);
inline constexpr auto kLanguageButton =
    IconButton(ImageId::LanguageIcon, ImageId::LanguageIconActive) + kHinted;
inline constexpr auto kFavoriteButton =
    IconButton(ImageId::FavoriteIcon, ImageId::FavoriteIconActive) + kHinted;
inline constexpr auto kFanButton = IconButton(ImageId::FanIcon, ImageId::FanIconActive) + kHinted;
inline constexpr auto kHotKeysButton =
    IconButton(ImageId::HotKeysIcon, ImageId::HotKeysIconActive) + kHinted;

inline constexpr auto kTabStrip = Box(0, 80, 844, 30) + Fill(color::kPanel);
inline constexpr auto kTabStripRule = Box(0, 110, 844, 1) + Fill(color::kHairline);
inline constexpr auto kSetupArea = Box(0, 81, 1024, 607);
inline constexpr auto kTabBar = Box(44, 0, 749, 29) + With(Attr::MarkLinkEnd, true);
inline constexpr auto kTab = Size(120, 29) + kHeading + Ink(color::kSoftText) +
                             With({{Attr::ActivateOnFocus, true},
                                   {Attr::FitTitle, true},
                                   {Attr::TextX, 11},
                                   {Attr::VAlign, Alignment::Center},
                                   {Attr::FocusedTextColor, color::kAccent},
                                   {Attr::LinkMarkedTextColor, color::kAccent},
                                   {Attr::HoveredTextColor, color::kText},
                                   {Attr::HoveredFocusedTextColor, color::kAccent},
                                   {Attr::FocusedImage, ImageId::TabSelected},
                                   {Attr::HoveredImage, ImageId::TabHovered},
                                   {Attr::HoveredFocusedImage, ImageId::TabSelected}});
inline constexpr auto kPageArea =
    Box(0, 30, 837, 466) + Navigation(PageNavigation::PassThrough) + With(Attr::ClipChildren, true);

inline constexpr auto kHelpRule = Box(0, 583, 844, 1) + Fill(color::kHairline);
inline constexpr auto kHelpIcon = Box(11, 512, 26, 26) + Picture(ImageId::HelpIcon);
inline constexpr auto kHelpPane = Box(50, 514, 777, 92) + kBody + Ink(color::kSoftText);

inline constexpr auto kFooter = Box(0, 697, 1024, 71) + Fill(color::kPanel);
inline constexpr auto kFooterRule = Box(0, 696, 1024, 1) + Fill(color::kHairline);
inline constexpr auto kBottomBar =
    Box(0, 699, 1016, 29) + With(Attr::GridPlacement, toolkit::GridPlacement::RightAligned);
inline constexpr auto kBottomDivider = Size(1, 20) + Fill(color::kOutline);
inline constexpr auto kLastModifiedButton =
    IconButton(ImageId::HistoryIcon, ImageId::HistoryIconActive);
inline constexpr auto kLumoModeButton =
    IconButton(ImageId::SwitchModeIcon, ImageId::SwitchModeIconActive);
inline constexpr auto kFaqButton =
    IconButton(ImageId::SearchIcon, ImageId::SearchIconActive) + kHinted;
inline constexpr auto kVersionLine = Box(0, 741, 1024, 20) + kCaption + Centered();

}  // namespace frontend::style::frame

namespace frontend::style::monitor {

inline constexpr auto kPanel =
    Box(844, 80, 180, 616) + Fill(color::kPanel) + With(Attr::RefreshPeriod, 2);
inline constexpr auto kEdge = Box(0, 0, 1, 616) + Fill(color::kHairline);
inline constexpr auto kTitleRule = Box(0, 30, 180, 1) + Fill(color::kHairline);
inline constexpr auto kTitleIcon = Box(13, 6, 18, 18) + Picture(ImageId::MonitorIcon);
inline constexpr auto kTitle = Box(37, 6, 141, 22) + kBody;
inline constexpr auto kReadings =
    Box(13, 44, 162, 560) + With({{Attr::ColumnSpacing, 6}, {Attr::RowSpacing, 10}});

inline constexpr auto kGroupHeader = Size(162, 22) + kSubheading + Ink(color::kAccent);
inline constexpr auto kGroupDivider = Size(156, 1) + Fill(color::kHairline);

inline constexpr auto kCell = Size(78, 40);
inline constexpr auto kName = Size(78, 18) + kCaption;
inline constexpr auto kValue = kName + Ink(color::kText) + kBold;
inline constexpr auto kWideCell = Size(156, 40);
inline constexpr auto kWideName = Size(156, 18) + kCaption;
inline constexpr auto kWideValue = kWideName + Ink(color::kText) + kBold;

}  // namespace frontend::style::monitor

namespace frontend::style::faq {

inline constexpr auto kRoot = Box(700, 599, 300, 100);
inline constexpr auto kCard = Size(300, 100) + Fill(color::kText) + With(Attr::Opacity, 235);
inline constexpr auto kPicture = Box(10, 10, 81, 81) + Picture(ImageId::Faq);
inline constexpr auto kText = At(101, 14) + Wrapped(190) + kCaption + Ink(color::kBlack);

}  // namespace frontend::style::faq
