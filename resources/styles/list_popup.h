// The list popup: a title and a legend over a list, on a band across the screen.
#pragma once

#include "resources/styles/widgets.h"

namespace frontend::style::list_popup {

inline constexpr auto kBand = Band(209, 420);
inline constexpr auto kBandRule = BandRule(209);
inline constexpr auto kTitle = Box(256, 221, 512, 24) + kHeading;
inline constexpr auto kLegend = At(256, 251) + Wrapped(512) + kCaption;
inline constexpr auto kRule = Box(256, 311, 512, 1) + Fill(color::kOutline);
inline constexpr auto kList = Box(256, 323, 512, 246) + kOptionList;
inline constexpr auto kOk = Box(496, 581, 130, 35) + kPushButton;
inline constexpr auto kCancel = Box(638, 581, 130, 35) + kPushButton;

}  // namespace frontend::style::list_popup
