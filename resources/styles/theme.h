// The theme: the one palette and the one type scale. Style tables use these and no colours or text
// sizes of their own. The art in resources/art/ is drawn in the same colours.
#pragma once

#include <cstdint>

#include "resources/styles/style.h"
#include "toolkit/core/assets/gui_fonts.h"

namespace frontend::style {

namespace color {

// Surfaces, from the back to the front.
inline constexpr uint32_t kBlack = 0xFF000000;
inline constexpr uint32_t kCanvas = 0xFF0E1216;
inline constexpr uint32_t kPanel = 0xFF151A20;
inline constexpr uint32_t kField = 0xFF1B2128;
inline constexpr uint32_t kRaised = 0xFF232A32;
inline constexpr uint32_t kDialog = 0xFF2B2C2D;

// Lines: between surfaces, and around what can be operated.
inline constexpr uint32_t kHairline = 0xFF2A323B;
inline constexpr uint32_t kOutline = 0xFF46505B;

// Text, from the strongest to the faintest.
inline constexpr uint32_t kText = 0xFFFFFFFF;
inline constexpr uint32_t kSoftText = 0xFFB5B5B6;
inline constexpr uint32_t kMutedText = 0xFF9FA0A0;
inline constexpr uint32_t kDisabledText = 0xFF727271;

// The accent says "here": the focus, the pointer, the selection.
inline constexpr uint32_t kAccent = 0xFF1CECFE;
inline constexpr uint32_t kDeepAccent = 0xFF0B7482;   // A fill under white text.
inline constexpr uint32_t kAccentShade = 0xFF123840;  // A fill under accent or white text.

// Laid over a row.
inline constexpr uint32_t kFocusWash = 0x55FFFFFF;
inline constexpr uint32_t kHoverWash = 0x20FFFFFF;

inline constexpr uint32_t kGood = 0xFF6CE55A;
inline constexpr uint32_t kCaution = 0xFFFFC24B;
inline constexpr uint32_t kAlert = 0xFFFF0037;

}  // namespace color

inline constexpr auto kBold = With(Attr::Font, toolkit::kFontFileGuids[1]);
inline constexpr auto kLight = With(Attr::Font, toolkit::kFontFileGuids[2]);

// The type scale. A line is 4 pixels higher than its text size.
inline constexpr auto kCaption = With(Attr::TextSize, 12) + Ink(color::kMutedText);
inline constexpr auto kBody = With(Attr::TextSize, 14) + Ink(color::kText);
inline constexpr auto kSubheading = With(Attr::TextSize, 16) + Ink(color::kText);
inline constexpr auto kHeading = With(Attr::TextSize, 18) + Ink(color::kText);
inline constexpr auto kLargeHeading = With(Attr::TextSize, 25) + Ink(color::kText);
inline constexpr auto kDisplay = With(Attr::TextSize, 50) + Ink(color::kText) + kLight;

}  // namespace frontend::style
