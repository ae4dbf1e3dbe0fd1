// Text attributes: the foreground colour in bits 0-3, the background in bits 4-6.
#pragma once

#include <cstdint>

namespace post {

inline constexpr uint8_t kForegroundBits = 0x0F;
inline constexpr uint8_t kBackgroundBits = 0x70;

inline constexpr uint8_t kKeepAttribute = 0x00;       // Text takes the colours of its cells.
inline constexpr uint8_t kNormalAttribute = 0x07;     // Light grey on black.
inline constexpr uint8_t kGreyedForeground = 0x08;    // Dark grey.
inline constexpr uint8_t kHighlightAttribute = 0x0F;  // White on black.
inline constexpr uint8_t kPopupAttribute = 0x1F;      // White on blue.
inline constexpr uint8_t kFieldAttribute = 0x71;      // Blue on light grey.

}  // namespace post
