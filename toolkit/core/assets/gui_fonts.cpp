#include "toolkit/core/assets/gui_fonts.h"

#include "platform/firmware_file.h"
#include "platform/graphics/typeface.h"
#include "resources/built_in_font.h"

namespace toolkit {
namespace {

struct GuiFont {
  Guid file;
  PoolBuffer data;
  std::unique_ptr<gfx::Typeface> typeface;  // Reads `data`, and so is destroyed before it.
};

struct GuiFontTable {
  std::vector<GuiFont> rows;
  std::unique_ptr<gfx::Typeface> built_in;
};

// The loaded fonts, shared by every text view.
GuiFontTable fonts;

Result<GuiFont> LoadFontFile(const Guid& file) {
  PoolBuffer data = TRY(ReadFirmwareSection(file, efi::SectionType::Raw));
  auto typeface = TRY(gfx::Typeface::FromMemory(data.View()));
  return GuiFont{file, std::move(data), std::move(typeface)};
}

gfx::Typeface* BuiltInTypeface() {
  if (!fonts.built_in) fonts.built_in = gfx::Typeface::FromMemory(BuiltInFontFile()).value_or({});
  return fonts.built_in.get();
}

}  // namespace

void LoadFontFiles() {
  if (!fonts.rows.empty()) return;
  for (const Guid& file : kFontFileGuids) {
    if (Result<GuiFont> font = LoadFontFile(file)) fonts.rows.push_back(std::move(*font));
  }
}

void ReleaseFontFiles() { fonts = {}; }

size_t CountGuiFonts() { return fonts.rows.size(); }

gfx::Typeface* FindGuiTypeface(const std::optional<Guid>& file) {
  for (const GuiFont& row : fonts.rows) {
    if (row.file == file) return row.typeface.get();
  }
  return fonts.rows.empty() ? BuiltInTypeface() : fonts.rows.front().typeface.get();
}

}  // namespace toolkit
