// The quiet-boot screen: the logo, other drivers' badges and the prompt for setup.
#pragma once

#include "platform/base.h"
#include "post/screen/images.h"

namespace post {

// Firmware files whose raw section is an image.
inline constexpr Guid kQuietBootLogoFileGuid{"7BB28B99-61BB-11D5-9A5D-0090273FC14D"};
inline constexpr Guid kLargeScreenLogoFileGuid{"88EAB212-C64F-4DE0-B83C-0DBE614EEACC"};

// In the display's native mode, also publishes the boot-logo table.
void DrawQuietBootScreen();

// A second logo at the bottom of screens of 3840 x 2160 and more.
void DrawLargeScreenLogo();

// One line in the system font. Unsupported outside quiet boot.
Status DrawGraphicText(StringView text, ImagePosition position, efi::BltPixel foreground,
                       efi::BltPixel background);

}  // namespace post
