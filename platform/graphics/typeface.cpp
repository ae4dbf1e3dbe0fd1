#include "platform/graphics/typeface.h"

#include <algorithm>
#include <utility>

#include "platform/graphics/raster/freetype.h"
#include "platform/graphics/raster/outline.h"

namespace gfx {
namespace {

// Only a damaged font has a glyph that is wider or taller than this many ems.
constexpr int kMaxGlyphEms = 8;

Mask CopyBitmap(const FT_GlyphSlotRec& slot) {
  const FT_Bitmap& bitmap = slot.bitmap;
  Mask mask{IntRect::FromXywh(slot.bitmap_left, -slot.bitmap_top, static_cast<int>(bitmap.width),
                              static_cast<int>(bitmap.rows))};
  const IntRect& bounds = mask.bounds();
  for (int row = 0; row < bounds.height(); ++row) {
    std::copy_n(bitmap.buffer + row * bitmap.pitch, bounds.width(),
                mask.At(bounds.left, bounds.top + row));
  }
  return mask;
}

}  // namespace

Result<std::unique_ptr<Typeface>> Typeface::FromMemory(Bytes file) {
  FT_Face face = nullptr;
  if (FT_New_Memory_Face(FreeTypeLibrary(), file.data(), static_cast<FT_Long>(file.size()), 0,
                         &face) != FT_Err_Ok) {
    return Status::Unsupported;
  }
  std::unique_ptr<Typeface> typeface{new Typeface(face)};
  if (!FT_IS_SCALABLE(face) || !face->charmap) return Status::Unsupported;
  return typeface;
}

Result<std::unique_ptr<Typeface>> Typeface::FromOwnedMemory(ByteVector file) {
  auto typeface = FromMemory(file);
  if (typeface) (*typeface)->owned_file_ = std::move(file);
  return typeface;
}

Typeface::~Typeface() { FT_Done_Face(face_); }

Font& Typeface::AtSize(int size) {
  size = std::clamp(size, 1, kMaxSize);
  for (const auto& font : fonts_) {
    if (font->size() == size) return *font;
  }
  return *fonts_.emplace_back(std::make_unique<Font>(*this, size));
}

bool Typeface::HasGlyph(char32_t character) const {
  return FT_Get_Char_Index(face_, character) != 0;
}

FontMetrics Typeface::LoadMetrics(int size) const {
  // Whole pixels, so that hinted glyphs land on the grid that they were fitted to.
  const auto to_pixels = [&](int units) {
    return static_cast<float>(Round(static_cast<float>(units * size) / face_->units_per_EM));
  };
  return {.ascent = -to_pixels(face_->ascender),
          .descent = to_pixels(-face_->descender),
          .leading = to_pixels(std::max(0, face_->height - face_->ascender + face_->descender))};
}

Glyph Typeface::LoadGlyph(char32_t character, int size) {
  if (!LoadIntoSlot(character, size, FT_LOAD_TARGET_NORMAL)) return {};
  FT_GlyphSlotRec& slot = *face_->glyph;
  const FT_Pos longest = size * kMaxGlyphEms * kSubpixels;
  if (std::max({slot.metrics.width, slot.metrics.height, slot.advance.x}) > longest ||
      slot.advance.x < 0 || FT_Render_Glyph(&slot, FT_RENDER_MODE_NORMAL) != FT_Err_Ok) {
    return {};
  }
  return {.advance = static_cast<Fixed>(slot.advance.x * (kFixedOne / kSubpixels)),
          .left_delta = static_cast<int>(slot.lsb_delta),
          .right_delta = static_cast<int>(slot.rsb_delta),
          .mask = CopyBitmap(slot)};
}

void Typeface::AppendOutline(char32_t character, int size, IntPoint pen, Outline& outline) {
  if (LoadIntoSlot(character, size, FT_LOAD_NO_HINTING)) {
    outline.AppendGlyph(face_->glyph->outline, pen);
  }
}

// Setting a new size runs the font's hinting set-up for it again, which costs more than a glyph;
// the face keeps a size object for each size it was asked for, so that is done once per size.
bool Typeface::ActivateSize(int size) {
  face_size_ = 0;
  const auto found = std::ranges::find(sizes_, size, &SizeEntry::pixels);
  if (found != sizes_.end()) {
    if (FT_Activate_Size(found->handle) != FT_Err_Ok) return false;
    face_size_ = size;
    return true;
  }
  // The face comes with one size object, which the first size takes.
  FT_Size handle = face_->size;
  if (!sizes_.empty() && FT_New_Size(face_, &handle) != FT_Err_Ok) return false;
  if (FT_Activate_Size(handle) != FT_Err_Ok || FT_Set_Pixel_Sizes(face_, 0, size) != FT_Err_Ok) {
    if (!sizes_.empty()) FT_Done_Size(handle);
    return false;
  }
  sizes_.push_back({size, handle});
  face_size_ = size;
  return true;
}

bool Typeface::LoadIntoSlot(char32_t character, int size, int32_t flags) {
  if (character < U' ') return false;
  if (size != face_size_ && !ActivateSize(size)) return false;
  return FT_Load_Char(face_, character, flags | FT_LOAD_NO_BITMAP) == FT_Err_Ok;
}

}  // namespace gfx
