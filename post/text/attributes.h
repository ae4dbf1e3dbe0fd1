// Text attributes: the foreground colour in bits 0-3, the background in bits 4-6.
#pragma once

#include <cstdint>

#include "platform/efi/console.h"

namespace post {

inline constexpr uint8_t kForegroundBits = 0x0F;
inline constexpr uint8_t kBackgroundBits = 0x70;

// The colour alone, in the foreground or the background bits of an attribute.
constexpr uint8_t Foreground(efi::TextColor colour) {
  return efi::TextAttribute(colour, efi::TextColor::Black);
}
constexpr uint8_t Background(efi::TextColor colour) {
  return efi::TextAttribute(efi::TextColor::Black, colour);
}

inline constexpr uint8_t kKeepAttribute = 0x00;  // Text takes the colours of its cells.
inline constexpr uint8_t kNormalAttribute =
    efi::TextAttribute(efi::TextColor::LightGray, efi::TextColor::Black);
inline constexpr uint8_t kGreyedForeground = Foreground(efi::TextColor::DarkGray);
inline constexpr uint8_t kHighlightAttribute =
    efi::TextAttribute(efi::TextColor::White, efi::TextColor::Black);
inline constexpr uint8_t kPopupAttribute =
    efi::TextAttribute(efi::TextColor::White, efi::TextColor::Blue);
inline constexpr uint8_t kFieldAttribute =
    efi::TextAttribute(efi::TextColor::Blue, efi::TextColor::LightGray);

}  // namespace post
