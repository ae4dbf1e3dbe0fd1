// The window that asks which USB drive a screenshot goes to.
#pragma once

#include "resources/styles/widgets.h"

namespace frontend::style::screenshot {

inline constexpr auto kRoot = kFullScreen;
inline constexpr auto kBand = Band(229, 330);
inline constexpr auto kBandRule = BandRule(229);
inline constexpr auto kTitle = Box(225, 249, 574, 24) + kHeading;
inline constexpr auto kList = Box(225, 290, 574, 200) + kOptionList;
inline constexpr auto kCancel = Box(669, 508, 130, 35) + kPushButton;

}  // namespace frontend::style::screenshot
