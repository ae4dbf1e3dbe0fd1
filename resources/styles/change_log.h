// The lists of changed settings: before a save, and as they were last saved.
#pragma once

#include "resources/styles/widgets.h"

namespace frontend::style::change_log {

inline constexpr auto kBand = Band(179, 430);
inline constexpr auto kBandRule = BandRule(179);
inline constexpr auto kTitle = Box(222, 191, 580, 24) + kHeading;
inline constexpr auto kMessage = At(222, 221) + Wrapped(580) + kBody + Ink(color::kSoftText);
inline constexpr auto kRule = Box(222, 251, 580, 1) + Fill(color::kOutline);
inline constexpr auto kList =
    Box(222, 263, 580, 276) + kOptionList + With(Attr::RowsForReading, true);
inline constexpr auto kOk = Box(530, 559, 130, 35) + kPushButton;
inline constexpr auto kCancel = Box(672, 559, 130, 35) + kPushButton;

}  // namespace frontend::style::change_log
