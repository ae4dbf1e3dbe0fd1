// The colours of the text-mode controls.
#pragma once

#include <cstdint>

#include "engine/hooks.h"

namespace post {

// Each is already in its place in an attribute, so that a pair only needs to be ORed.
struct ColourScheme {
  uint8_t background = 0x70;
  uint8_t foreground = 0x08;
  uint8_t secondary_background = 0x70;
  uint8_t secondary_foreground = 0x01;
  uint8_t selected_background = 0x70;
  uint8_t selected_foreground = 0x0F;
  uint8_t normal_background = 0x70;
  uint8_t normal_foreground = 0x01;
  uint8_t label_background = 0x70;
  uint8_t label_selected_foreground = 0x0F;
  uint8_t label_normal_foreground = 0x01;
  uint8_t edit_background = 0x10;
  uint8_t edit_foreground = 0x0F;
  uint8_t popup_foreground = 0x0F;
  uint8_t popup_background = 0x10;
};

inline constexpr engine::Hook<ColourScheme()> HookGetColours{engine::HookId::GetColours};

// The scheme that GetColorScheme, the hook's default, answers with.
ColourScheme& EngineColours();
ColourScheme GetColorScheme();

ColourScheme CallGetColoursHook();

}  // namespace post
