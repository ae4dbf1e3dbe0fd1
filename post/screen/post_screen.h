// The screen of power-on: the quiet-boot logo, or a small logo above the drivers' messages.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/base.h"

namespace post {

// The firmware file whose raw section is the small logo.
inline constexpr Guid kPostLogoFileGuid{"63819805-67BB-46EF-AA8D-1524A19A01E4"};

enum class QuietBootSetting : uint8_t { Off, On, NativeMode };

// From the engine's variable; Off when that is missing or damaged.
QuietBootSetting ReadQuietBootSetting();

// Draws whichever screen the setting asks for.
void InitPostScreen();

// The text screen, with the messages printed so far.
void DrawPostScreen();

// Runs a prompt. When that answers that it has changed the screen, the screen is drawn again: the
// quiet-boot screen from the copy that SavePostScreenForPrompt took, else the text screen.
void PreservePostScreen(const std::function<bool()>& prompt);

// Called by a prompt before it draws over the power-on screen. Inside PreservePostScreen the first
// call copies the quiet-boot screen, so that a boot that prompts for nothing reads back no pixels;
// elsewhere it does nothing.
void SavePostScreenForPrompt();

}  // namespace post
