// The list of languages that drops from a language button.
#pragma once

#include "resources/styles/widgets.h"

namespace frontend::style::language_popup {

// Lays out two option lists: one fills a small popup of its own, the other stands under a title
// and rule on a band with a Cancel button. The popup's list starts at its root's corner, while the
// boot menu is placed in screen coordinates.
inline constexpr int kWidth = 250;
inline constexpr int kHeight = 300;
inline constexpr int kGapBelowButton = 6;

inline constexpr auto kRoot = Box(0, 0, kWidth, kHeight);
// The fill and row colours come after kOptionList, so they win over whatever it sets.
inline constexpr auto kList = Box(0, 0, kWidth, kHeight) + kOptionList + Fill(color::kRaised) +
                              With({{Attr::RowFocusedTextColor, color::kAccent},
                                    {Attr::RowHoveredTextColor, color::kAccent}});

}  // namespace frontend::style::language_popup

namespace frontend::style::boot_menu {

inline constexpr auto kBand = Band(179, 430);
inline constexpr auto kBandRule = BandRule(179);
inline constexpr auto kTitle = Box(222, 191, 580, 24) + kHeading;
inline constexpr auto kRule = Box(222, 225, 580, 1) + Fill(color::kOutline);
inline constexpr auto kList = Box(222, 239, 580, 300) + kOptionList;
// Its right edge, 672 + 130 = 802, meets the list's, 222 + 580.
inline constexpr auto kCancel = Box(672, 559, 130, 35) + kPushButton;

}  // namespace frontend::style::boot_menu
