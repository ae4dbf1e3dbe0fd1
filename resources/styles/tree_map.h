// The setup tree map: the top pages on the left, the tree of one of them in the middle, and the
// favourites on the right.
#pragma once

#include "resources/styles/widgets.h"

namespace frontend::style::tree_map {

inline constexpr auto kRoot = kFullScreen;
// The panel starts below the advanced frame's header, whose clock and buttons stay whole under the
// veil.
inline constexpr auto kPanel = Box(0, 76, 1024, 627) + Fill(color::kDialog);
inline constexpr auto kPanelRule = Box(0, 76, 1024, 2) + Picture(ImageId::AccentRule);
inline constexpr auto kTitle = Box(14, 80, 600, 26) + kHeading + kBold;
inline constexpr auto kFavoritesTitle = Box(624, 80, 382, 26) + kHeading + kBold;

inline constexpr auto kPageList = Box(15, 108, 127, 550) + Fill(color::kPanel);
inline constexpr auto kPageButton = Size(127, 28) + kBody + kLiveText +
                                    With({{Attr::TextX, 8},
                                          {Attr::VAlign, Alignment::Center},
                                          {Attr::FocusedBackground, color::kDeepAccent},
                                          {Attr::HoveredBackground, color::kHoverWash}});

inline constexpr auto kTreeArea = Box(143, 108, 469, 516) + Fill(color::kPanel) +
                                  With(Attr::ClipChildren, true) +
                                  Navigation(PageNavigation::PassThrough);
inline constexpr auto kTreePage = Box(5, 2, 459, 512);
// A row of the tree. A link whose page unfolds below it has a mark at the left that opens and
// closes it; the mark at the right, or Enter, adds the row's question to the favourites.
constexpr auto TreeRow(bool link, bool unfolds) {
  return Size(445, 24) + kBody + kLiveText + (link ? kBold : kLight) +
         With({{Attr::FitHeight, true},
               {Attr::VAlign, Alignment::Center},
               {Attr::Expandable, unfolds},
               {Attr::FocusedBackground, color::kDeepAccent},
               {Attr::HoveredBackground, color::kHoverWash},
               {Attr::CollapsedIcon, ImageId::SubmenuArrow},
               {Attr::ExpandedIcon, ImageId::DropDownArrow},
               {Attr::NodeActionIcon, ImageId::FavoriteIcon},
               {Attr::HoveredNodeActionIcon, ImageId::FavoriteIconActive}});
}
inline constexpr auto kTreeRow = TreeRow(false, false);
inline constexpr auto kLinkRow = TreeRow(true, false);
inline constexpr auto kUnfoldingLinkRow = TreeRow(true, true);

inline constexpr auto kTreeBar = Box(143, 626, 469, 31) + Navigation(PageNavigation::RowExitBoth);
constexpr auto BarIcon(int x, ImageId icon, ImageId active) {
  return Box(x, 3, 24, 24) +
         With({{Attr::Image, icon}, {Attr::FocusedImage, active}, {Attr::HoveredImage, active}});
}
inline constexpr auto kPageUp = BarIcon(9, ImageId::StepUp, ImageId::StepUpActive);
inline constexpr auto kPageDown = BarIcon(48, ImageId::StepDown, ImageId::StepDownActive);
inline constexpr auto kExpandAll =
    Box(90, 3, 130, 24) + kBody + kLiveText + With(Attr::VAlign, Alignment::Center);

inline constexpr auto kFavorites = Box(624, 108, 382, 357) + Fill(color::kPanel);
inline constexpr auto kFavoriteRow = Size(362, 24) + kBody + kLiveText +
                                     With({{Attr::TextX, 10},
                                           {Attr::ActionIcon, ImageId::RemoveIcon},
                                           {Attr::HoveredActionIcon, ImageId::RemoveIcon},
                                           {Attr::VAlign, Alignment::Center},
                                           {Attr::FocusedBackground, color::kDeepAccent},
                                           {Attr::HoveredBackground, color::kHoverWash}});

inline constexpr auto kButtonBar = Box(623, 624, 384, 35) + Navigation(PageNavigation::RowExitBoth);
inline constexpr auto kRecoverDefault = Box(0, 0, 126, 35) + kPushButton + kCaption + kLiveText;
inline constexpr auto kDeleteAll = Box(129, 0, 126, 35) + kPushButton + kCaption + kLiveText;
inline constexpr auto kExit = Box(258, 0, 126, 35) + kPushButton + kCaption + kLiveText;

inline constexpr auto kHelpIcon = Box(623, 515, 26, 26) + Picture(ImageId::HelpIcon);
inline constexpr auto kHelp = At(657, 516) + Wrapped(349) + kBody + Ink(color::kSoftText);

}  // namespace frontend::style::tree_map
