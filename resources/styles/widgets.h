// The looks that screens share. A screen adds a place and a size: Box(...) + kPushButton.
#pragma once

#include <utility>

#include "resources/image_id.h"
#include "resources/styles/theme.h"
#include "toolkit/controls/control_style.h"
#include "toolkit/core/view/frame_buffer.h"

namespace frontend::style {

using toolkit::PageNavigation;
using toolkit::PartPictures;

// A picture of the GUI's own image set, for a part's pictures.
constexpr toolkit::ImageSource Art(ImageId id) { return {.id = std::to_underlying(id)}; }

// Takes its size from the toolkit's design constants, while the header parts and the bands write
// their width as a plain 1024. A change of kDesignWidth therefore has to be carried into those by
// hand.
inline constexpr auto kFullScreen = Box(0, 0, toolkit::kDesignWidth, toolkit::kDesignHeight);

// ---- A full screen: its backdrop, and the header across its top 80 pixels

inline constexpr auto kBlankScreen = kFullScreen + Fill(color::kBlack);
inline constexpr auto kBackdrop = kFullScreen + Fill(color::kCanvas);
inline constexpr auto kHeaderBackdrop = Box(0, 0, 1024, 80) + Picture(ImageId::HeaderBackdrop);
// Lies on the header backdrop, not under it: row 79 is the last of its 80 rows. A header of
// another height needs both looks changed together.
inline constexpr auto kHeaderRule = Box(0, 79, 1024, 1) + Picture(ImageId::AccentRule);
inline constexpr auto kBrandMark = Box(19, 15, 67, 14) + Picture(ImageId::BrandMark);
// Beside it, the title: the setup's name, a slash and the mode, each as wide as its text.
inline constexpr auto kModeTitle =
    Box(105, 8, 640, 21) +
    With({{Attr::ListOffset, 0}, {Attr::ListSpacing, 9}, {Attr::NoWrap, true}});
// Sets no x, because its neighbours are as wide as their text and no fixed place would suit names
// of different lengths.
inline constexpr auto kModeTitleRule = Size(1, 17) + With(Attr::Y, 6) + Fill(color::kOutline);
// The width of 0 is a placeholder that FitWidth replaces by the text's own. The height of 21 is
// that of kModeTitle, so text centred here is centred in the title row too.
inline constexpr auto kModeTitleText =
    Size(0, 21) + kSubheading + With({{Attr::FitWidth, true}, {Attr::VAlign, Alignment::Center}});
inline constexpr auto kSetupName = kModeTitleText + Ink(color::kSoftText);
inline constexpr auto kModeTitleSlash = kModeTitleText + Ink(color::kDisabledText);
inline constexpr auto kModeName = kModeTitleText + Ink(color::kAccent);

inline constexpr auto kClock = kBody + With({{Attr::FocusedTextColor, color::kAccent},
                                             {Attr::HoveredTextColor, color::kAccent},
                                             {Attr::Icon, ImageId::AdjustIcon}});

// ---- A dialog: a veil over the screen behind it, and a band across that

inline constexpr auto kVeil = kFullScreen + Fill(color::kBlack) + With(Attr::Opacity, 150);

// Band(200, 150) covers rows 200 to 349. BandRule(200) then lies on its top two rows, and
// BandRule(348) ends flush with its lower edge.
constexpr auto Band(int y, int height) { return Box(0, y, 1024, height) + Fill(color::kDialog); }
constexpr auto BandRule(int y) { return Box(0, y, 1024, 2) + Picture(ImageId::AccentRule); }

// ---- Controls

// The text of whatever can be operated.
inline constexpr auto kLiveText = With({{Attr::FocusedTextColor, color::kText},
                                        {Attr::HoveredTextColor, color::kAccent},
                                        {Attr::HoveredFocusedTextColor, color::kAccent},
                                        {Attr::DisabledTextColor, color::kDisabledText}});

// The box around it. The frame is drawn 3 pixels inside the element.
inline constexpr auto kFrame = With({{Attr::FrameFill, true},
                                     {Attr::FrameBorder, true},
                                     {Attr::Glow, false},
                                     {Attr::BorderColor, color::kOutline},
                                     {Attr::FocusedBorderColor, color::kAccent},
                                     {Attr::HoveredBorderColor, color::kAccent},
                                     {Attr::HoveredFocusedBorderColor, color::kAccent},
                                     {Attr::DisabledBorderColor, color::kHairline},
                                     {Attr::FillColor, color::kField},
                                     {Attr::FocusedFillColor, color::kField},
                                     {Attr::HoveredFillColor, color::kField},
                                     {Attr::HoveredFocusedFillColor, color::kField},
                                     {Attr::DisabledFillColor, color::kCanvas}});

// The closing With() repeats attributes that kLiveText and kFrame have set already,
// FocusedFillColor among them, and counts on the later setting to win. Moved to the front, it
// would lose the deep accent fill that marks the focused button.
inline constexpr auto kPushButton = kBody + kLiveText + kFrame +
                                    With({{Attr::HAlign, Alignment::Center},
                                          {Attr::VAlign, Alignment::Center},
                                          {Attr::FocusedFillColor, color::kDeepAccent},
                                          {Attr::HoveredFocusedFillColor, color::kDeepAccent},
                                          {Attr::HoveredFocusedTextColor, color::kText}});

// A push button that stands for a device: its icon at the left, its name behind `text_x`.
constexpr auto DeviceRow(int width, int height, int text_x, ImageId icon) {
  // The Start alignment has to follow kPushButton, whose centring it replaces. A `text_x` must
  // clear the 24-pixel icon, or the name would run into it.
  return Size(width, height) + kPushButton +
         With({{Attr::HAlign, Alignment::Start},
               {Attr::TextX, text_x},
               {Attr::IconLayout, toolkit::IconLayout::IconLeft},
               {Attr::IconSize, 24},
               {Attr::Icon, icon}});
}

// A bare title behind an icon, as wide as they need.
constexpr auto IconButton(ImageId icon, ImageId active_icon) {
  // The accent for focused text replaces the plain colour of kLiveText, so title and icon light up
  // together in the focused state as they do in the hovered one. No width is given: FitTitle takes
  // it from the content.
  return kBody + kLiveText +
         With({{Attr::Height, 20},
               {Attr::IconLayout, toolkit::IconLayout::IconLeft},
               {Attr::IconSize, 16},
               {Attr::FitTitle, true},
               {Attr::FocusedTextColor, color::kAccent},
               {Attr::Icon, icon},
               {Attr::FocusedIcon, active_icon},
               {Attr::HoveredIcon, active_icon},
               {Attr::HoveredFocusedIcon, active_icon}});
}

// Keeps the fills of kFrame, which are the same with and without focus, so the accent border is
// what shows the focus here, not a fill as on a push button.
inline constexpr auto kEditBox =
    kBody + kLiveText + kFrame + With({{Attr::TextX, 12}, {Attr::VAlign, Alignment::Center}});

// Names row attributes alone, so it can join a control's own text and frame looks in either order
// without replacing any of them. Focus outranks hover: a row that has both looks just like a
// focused one.
inline constexpr auto kListRows = With({{Attr::RowTextColor, color::kText},
                                        {Attr::RowFocusedTextColor, color::kText},
                                        {Attr::RowFocusedBackground, color::kDeepAccent},
                                        {Attr::RowHoveredTextColor, color::kAccent},
                                        {Attr::RowHoveredBackground, color::kHoverWash},
                                        {Attr::RowHoveredFocusedTextColor, color::kText},
                                        {Attr::RowHoveredFocusedBackground, color::kDeepAccent}});

inline constexpr auto kOptionList = kBody + kFrame + kListRows;

// The arrow's active picture serves both focus and hover, in step with the accent border that
// kEditBox brings for these states.
inline constexpr auto kComboBox = kEditBox + kListRows +
                                  With({{Attr::ButtonWidth, 20},
                                        {Attr::ButtonHeight, 20},
                                        {Attr::Image, ImageId::DropDownArrow},
                                        {Attr::FocusedImage, ImageId::DropDownArrowActive},
                                        {Attr::HoveredImage, ImageId::DropDownArrowActive}});

// kToggleSwitch keeps the address of this set, not a copy, so the set must live as long as the
// program and stay at namespace scope. Being inline, it is one object with one address in all
// sources that include it.
inline constexpr PartPictures kSwitchOnPictures{.normal = Art(ImageId::SwitchOn),
                                                .focused = Art(ImageId::SwitchOnActive),
                                                .disabled = Art(ImageId::SwitchOnDisabled),
                                                .hovered = Art(ImageId::SwitchOnActive),
                                                .hovered_focused = Art(ImageId::SwitchOnActive)};
inline constexpr PartPictures kSwitchOffPictures{.normal = Art(ImageId::SwitchOff),
                                                 .focused = Art(ImageId::SwitchOffActive),
                                                 .disabled = Art(ImageId::SwitchOffDisabled),
                                                 .hovered = Art(ImageId::SwitchOffActive),
                                                 .hovered_focused = Art(ImageId::SwitchOffActive)};
// Hovering normally turns live text to the accent; the closing With() undoes that, so on hover the
// switch picture alone changes. It must stay behind kLiveText for this to work.
inline constexpr auto kToggleSwitch = Size(188, 25) + kBody + kLiveText +
                                      With({{Attr::HoveredTextColor, color::kText},
                                            {Attr::HoveredFocusedTextColor, color::kText},
                                            {Attr::OnPictures, &kSwitchOnPictures},
                                            {Attr::OffPictures, &kSwitchOffPictures}});

}  // namespace frontend::style
