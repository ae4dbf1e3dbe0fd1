// The typefaces of the graphical setup, read from firmware files.
#pragma once

#include <array>
#include <optional>

#include "platform/base.h"

namespace gfx {
class Typeface;
}

namespace toolkit {

// The first that can be loaded is the default font.
inline constexpr std::array kFontFileGuids{
    Guid{"10131007-9EDD-469F-A07A-6D875C1FF85F"},
    Guid{"5C617E2E-B148-41C2-A6BA-886BC6A09420"},
    Guid{"F1D5B606-ABF8-4DD1-93F3-165EFB07C8A1"},
};

// Skips the files that are missing or damaged. Nothing when fonts are loaded already.
void LoadFontFiles();
// Frees the typefaces and every cached glyph.
void ReleaseFontFiles();
size_t CountGuiFonts();

// The font of that file, else the default font, else the built-in one.
gfx::Typeface* FindGuiTypeface(const std::optional<Guid>& file = {});

}  // namespace toolkit
