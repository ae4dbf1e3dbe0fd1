// The message box: a title and a message on a band across the screen, and one or two buttons.
#pragma once

#include "resources/styles/widgets.h"

namespace frontend::style::message_box {

inline constexpr auto kBand = Band(229, 350);
inline constexpr auto kBandRule = BandRule(229);
inline constexpr auto kTitle = At(225, 239) + Wrapped(600) + kHeading;
inline constexpr auto kMessage = At(225, 279) + Wrapped(600) + kBody + Ink(color::kSoftText);
inline constexpr auto kOk = Box(520, 534, 130, 35) + kPushButton;
inline constexpr auto kCancel = Box(660, 534, 130, 35) + kPushButton;
// The one button of a notice.
inline constexpr auto kOnlyButton = Box(480, 534, 130, 35) + kPushButton;

}  // namespace frontend::style::message_box
