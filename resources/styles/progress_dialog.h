// The progress dialog: a title, a message, the percentage and its bar.
#pragma once

#include "resources/styles/widgets.h"

namespace frontend::style::progress {

// Places two dialogs on bands that start at the same height: one shows progress, the other asks
// for a line of text. Titles and messages grow downwards from fixed tops, while the parts below
// them stay put.
inline constexpr auto kBand = Band(229, 350);
inline constexpr auto kBandRule = BandRule(229);
// Two lines of 22 end at 298, just clear of the message at 304; a third would run into it.
inline constexpr auto kTitle = At(225, 254) + Wrapped(600) + kHeading;
inline constexpr auto kMessage = At(225, 304) + Wrapped(600) + kBody + Ink(color::kSoftText);
inline constexpr auto kPercent = Box(300, 404, 400, 20) + kBody + Centered();
inline constexpr auto kBar = Box(300, 450, 400, 30) + Fill(color::kField);

}  // namespace frontend::style::progress

namespace frontend::style::edit_box {

inline constexpr auto kBand = Band(229, 400);
inline constexpr auto kBandRule = BandRule(229);
inline constexpr auto kTitle = At(222, 239) + Wrapped(580) + kHeading;
inline constexpr auto kPrompt = At(222, 275) + Wrapped(580) + kBody + Ink(color::kSoftText);
// The larger text size must come after kEditBox to win over any size set there.
inline constexpr auto kField = Box(222, 475, 522, 30) + kEditBox + With(Attr::TextSize, 16);
inline constexpr auto kOk = Box(470, 526, 130, 35) + kPushButton;
inline constexpr auto kCancel = Box(614, 526, 130, 35) + kPushButton;

}  // namespace frontend::style::edit_box
