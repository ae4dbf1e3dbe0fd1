// The Ventra page: the fans, the curve of the one chosen, and its profiles.
#pragma once

#include "resources/string_id.h"
#include "resources/styles/widgets.h"

namespace frontend::style::fan {

inline constexpr auto kRoot = kFullScreen + Navigation(PageNavigation::Linear);
inline constexpr auto kTitle = Box(110, 12, 500, 30) + kLargeHeading + Ink(color::kAccent);
inline constexpr auto kHelp = Box(110, 48, 880, 20) + kBody + Ink(color::kSoftText);

// The fans, on the left.
inline constexpr auto kFanPanel = Box(40, 112, 216, 440) + Navigation(PageNavigation::Linear);
inline constexpr auto kFanPanelCard = Box(40, 112, 216, 440) + Picture(ImageId::FanPanelCard);
inline constexpr auto kOptimizeAll = Box(16, 16, 184, 30) + kPushButton;
inline constexpr auto kFanListRule = Box(16, 58, 184, 1) + Fill(color::kHairline);
inline constexpr auto kFanList = Box(16, 70, 184, 332);
inline constexpr auto kFanEntry = Size(184, 29) + kHeading + kLiveText +
                                  With({{Attr::TextX, 12},
                                        {Attr::VAlign, Alignment::Center},
                                        {Attr::FocusedTextColor, color::kText},
                                        {Attr::FocusedBackground, color::kDeepAccent},
                                        {Attr::HoveredFocusedBackground, color::kDeepAccent},
                                        {Attr::LinkMarkedTextColor, color::kAccent}});

// The curve, on a card that also holds the numbers along its axes and their captions.
inline constexpr auto kFanName = Box(290, 186, 300, 25) + kHeading;
inline constexpr auto kTypeSwitchBox = Box(662, 186, 188, 25);
inline constexpr auto kTypeSwitch =
    Box(0, 0, 188, 25) + kToggleSwitch +
    With({{Attr::OnLabel, StringId::FanTypePwm}, {Attr::OffLabel, StringId::FanTypeDc}});
inline constexpr auto kGraphActive = Box(290, 222, 560, 330) + Picture(ImageId::FanGraph);
inline constexpr auto kGraphInactive = Box(290, 222, 560, 330) + Picture(ImageId::FanGraphInactive);
inline constexpr int kCurveAreaX = 325;
inline constexpr int kCurveAreaY = 244;
inline constexpr auto kCurveArea = Box(kCurveAreaX, kCurveAreaY, 515, 266);
inline constexpr auto kPoint = Box(0, 0, 21, 21) + Picture(ImageId::FanPoint);
// Each number is centred on its grid line: the page moves it there. The temperatures stand below
// the ticks under the grid, the duties end just before the ticks at its left.
inline constexpr int kScaleNumberWidth = 30;
inline constexpr int kScaleNumberHeight = 16;
inline constexpr auto kScaleNumber =
    Size(kScaleNumberWidth, kScaleNumberHeight) + kCaption + With(Attr::NoWrap, true);
inline constexpr auto kTemperatureNumber = kScaleNumber + At(0, 509) + Centered();
inline constexpr auto kDutyNumber = kScaleNumber + At(296, 0) + With(Attr::HAlign, Alignment::End);
// The captions at the far ends of the axes: above the duties, and under the last temperature.
inline constexpr auto kDutyAxis = Box(304, 228, 200, 16) + kCaption + Ink(color::kSoftText);
inline constexpr auto kTemperatureAxis =
    Box(640, 528, 200, 16) + kCaption + Ink(color::kSoftText) + With(Attr::HAlign, Alignment::End);

// The profiles, the fan-off switch and the buttons, below it.
inline constexpr auto kControls = Box(276, 566, 620, 140) + Navigation(PageNavigation::Linear);
inline constexpr auto kProfiles = Box(14, 0, 600, 60) + Navigation(PageNavigation::Linear);
constexpr auto Profile(int x) {
  return Box(x, 11, 80, 47) + kPushButton + With(Attr::LinkMarkedTextColor, color::kAccent);
}
inline constexpr auto kStandard = Profile(0);
inline constexpr auto kSilent = Profile(83);
inline constexpr auto kTurbo = Profile(166);
inline constexpr auto kFullSpeed = Profile(249);
inline constexpr auto kManual = Profile(332);
// A picture that the page selects while the fan may stop. Its focus ring also lies over the ticked
// box, so it leaves the box's middle clear.
inline constexpr auto kFanOffSwitch =
    Box(432, 26, 18, 18) + With({{Attr::Image, ImageId::CheckOff},
                                 {Attr::FocusedImage, ImageId::CheckFocusRing},
                                 {Attr::HoveredImage, ImageId::CheckOn},
                                 {Attr::HoveredFocusedImage, ImageId::CheckOnActive}});
// Disabled, the switch keeps its pictures but shows them dimmed.
inline constexpr uint8_t kFanOffSwitchDimmed = 0x60;
inline constexpr auto kFanOffLabel = Box(458, 26, 140, 18) + kBody + Ink(color::kSoftText);
inline constexpr auto kButtons = Box(14, 80, 600, 50) + Navigation(PageNavigation::Linear);
inline constexpr auto kUndo = Box(0, 8, 130, 35) + kPushButton;
inline constexpr auto kApply = Box(324, 8, 130, 35) + kPushButton;
inline constexpr auto kExit = Box(462, 8, 130, 35) + kPushButton;

}  // namespace frontend::style::fan
