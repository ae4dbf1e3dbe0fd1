// The colours of the text-mode controls.
#pragma once

#include <cstdint>

#include "engine/hooks.h"
#include "post/text/attributes.h"

namespace post {

// Each is already in its place in an attribute, so that a pair only needs to be ORed. By default
// blue and white on light grey, and white on blue.
struct ColourScheme {
  uint8_t background = Background(efi::TextColor::LightGray);
  uint8_t foreground = Foreground(efi::TextColor::DarkGray);
  uint8_t secondary_background = Background(efi::TextColor::LightGray);
  uint8_t secondary_foreground = Foreground(efi::TextColor::Blue);
  uint8_t selected_background = Background(efi::TextColor::LightGray);
  uint8_t selected_foreground = Foreground(efi::TextColor::White);
  uint8_t normal_background = Background(efi::TextColor::LightGray);
  uint8_t normal_foreground = Foreground(efi::TextColor::Blue);
  uint8_t label_background = Background(efi::TextColor::LightGray);
  uint8_t label_selected_foreground = Foreground(efi::TextColor::White);
  uint8_t label_normal_foreground = Foreground(efi::TextColor::Blue);
  uint8_t edit_background = Background(efi::TextColor::Blue);
  uint8_t edit_foreground = Foreground(efi::TextColor::White);
  uint8_t popup_foreground = Foreground(efi::TextColor::White);
  uint8_t popup_background = Background(efi::TextColor::Blue);
};

inline constexpr engine::Hook<ColourScheme()> HookGetColours{engine::HookId::GetColours};

// The scheme that GetColorScheme, the hook's default, answers with.
ColourScheme& EngineColours();
ColourScheme GetColorScheme();

ColourScheme CallGetColoursHook();

}  // namespace post
