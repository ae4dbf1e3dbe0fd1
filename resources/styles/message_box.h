// The message box: a title and a message on a band across the screen, and one or two buttons.
#pragma once

#include "resources/styles/widgets.h"

namespace frontend::style::message_box {

// The band is as tall as its texts need, in the middle of the screen; these are its gaps.
inline constexpr int kTopGap = 10;      // Above the title.
inline constexpr int kMessageGap = 18;  // Between the title and the message.
inline constexpr int kButtonGap = 24;   // Between the message and the buttons.
inline constexpr int kBottomGap = 10;   // Below the buttons.
inline constexpr int kButtonHeight = 35;

// Where a box of the tallest kind stands; the box moves them to fit its texts.
inline constexpr auto kBand = Band(229, 350);
inline constexpr auto kBandRule = BandRule(229);
inline constexpr auto kTitle = At(225, 239) + Wrapped(600) + kHeading;
inline constexpr auto kMessage = At(225, 279) + Wrapped(600) + kBody + Ink(color::kSoftText);
inline constexpr auto kOk = Box(520, 534, 130, kButtonHeight) + kPushButton;
inline constexpr auto kCancel = Box(660, 534, 130, kButtonHeight) + kPushButton;
// The one button of a notice.
inline constexpr auto kOnlyButton = Box(480, 534, 130, kButtonHeight) + kPushButton;

}  // namespace frontend::style::message_box
