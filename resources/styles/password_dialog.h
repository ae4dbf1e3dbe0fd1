// The password dialog: the current, the new and the confirmed password, each beside its label.
#pragma once

#include "resources/styles/widgets.h"

namespace frontend::style::password {

inline constexpr auto kBand = Band(229, 350);
inline constexpr auto kBandRule = BandRule(229);
inline constexpr auto kTitle = Box(200, 239, 624, 24) + kHeading;

constexpr auto FieldLabel(int y) {
  return Box(200, y + 5, 300, 20) + kBody + Ink(color::kSoftText);
}
constexpr auto Field(int y) { return Box(524, y, 300, 30) + kEditBox; }

inline constexpr int kCurrentY = 330;
inline constexpr int kNewY = 380;
inline constexpr int kConfirmY = 430;
inline constexpr auto kCurrentLabel = FieldLabel(kCurrentY);
inline constexpr auto kCurrentField = Field(kCurrentY);
inline constexpr auto kNewLabel = FieldLabel(kNewY);
inline constexpr auto kNewField = Field(kNewY);
inline constexpr auto kConfirmLabel = FieldLabel(kConfirmY);
inline constexpr auto kConfirmField = Field(kConfirmY);
// Without a current password the other two rows move up into its place.
inline constexpr auto kFirstNewLabel = FieldLabel(kCurrentY);
inline constexpr auto kFirstNewField = Field(kCurrentY);
inline constexpr auto kFirstConfirmLabel = FieldLabel(kNewY);
inline constexpr auto kFirstConfirmField = Field(kNewY);

inline constexpr auto kOk = Box(588, 526, 100, 36) + kPushButton;
inline constexpr auto kCancel = Box(724, 526, 100, 36) + kPushButton;

}  // namespace frontend::style::password
