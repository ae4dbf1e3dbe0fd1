#include "engine/strings/text_metrics.h"

#include <algorithm>

#include "engine/strings/hii_protocols.h"
#include "engine/strings/hii_strings.h"
#include "platform/pool.h"

namespace engine {
namespace {

constexpr size_t kCodePoints = 0x10000;
// A wide glyph is two columns.
constexpr size_t kWidestGlyph = 2 * efi::kGlyphWidth;
// Room for a line taller than a glyph, of which only a glyph's height is kept.
constexpr size_t kRenderedRows = 2 * efi::kGlyphHeight;

// In pixels, by code point; 0 where the font has not been asked yet.
ByteVector& GlyphWidthCache() {
  // The width cache, made on first use and reached only through this function.
  static ByteVector widths;
  return widths;
}

// An image that the font protocol allocated.
class FontImage {
 public:
  FontImage() = default;
  FontImage(const FontImage&) = delete;
  ~FontImage() {
    if (image_) FreePoolData(image_->bitmap);
    FreePoolData(image_);
  }

  efi::ImageOutput** Receive() { return &image_; }
  const efi::ImageOutput* Get() const { return image_; }

 private:
  efi::ImageOutput* image_ = nullptr;
};

// A character without a glyph is as wide as a space.
Result<uint8_t> GlyphWidth(efi::HiiFontProtocol& font, char16_t character) {
  uint8_t& width = GlyphWidthCache()[character];
  if (width != 0) return width;
  FontImage glyph;
  TRY(font.GetGlyph(&font, character, nullptr, glyph.Receive(), nullptr));
  if (!glyph.Get() && character != u' ') return GlyphWidth(font, u' ');
  if (glyph.Get()) width = static_cast<uint8_t>(glyph.Get()->width);
  return width;
}

Status Render(efi::HiiFontProtocol& font, const String& text, const efi::FontDisplayInfo& style,
              efi::ImageOutput** image, efi::HiiRowInfo* first_row = nullptr) {
  efi::HiiRowInfo* rows = nullptr;
  size_t row_count = 0;
  const Status status = font.StringToImage(&font, efi::HiiOutFlags::Wrap, text.c_str(), &style,
                                           image, 0, 0, &rows, &row_count, nullptr);
  const PoolPtr<efi::HiiRowInfo> owner{rows};
  if (first_row && row_count > 0 && rows) *first_row = rows[0];
  return status;
}

}  // namespace

size_t GetStringColumns(StringView text) {
  const auto hii = LocateHiiProtocols();
  if (!hii) return 0;
  GlyphWidthCache().resize(kCodePoints);
  size_t pixels = 0;
  for (const char16_t character : text) {
    const auto width = GlyphWidth(*hii->font, character);
    if (!width) break;
    pixels += *width;
  }
  return pixels / efi::kGlyphWidth;
}

size_t GetStringDisplayWidth(StringView text) { return GetStringColumns(text) * efi::kGlyphHeight; }

size_t GetStringWidthById(efi::HiiHandle handle, StringId id) {
  return id == kNoString ? 0 : GetStringColumns(GetHiiString(handle, id));
}

size_t GetWidestLineById(efi::HiiHandle handle, StringId id) {
  constexpr StringView kLineEnd = u"\r\n";
  const String text = GetHiiString(handle, id);
  size_t widest = 0;
  for (size_t start = 0; start < text.size();) {
    const size_t end = std::min(text.find(kLineEnd, start), text.size());
    widest = std::max(widest, GetStringColumns(StringView{text}.substr(start, end - start)));
    start = end + kLineEnd.size();
  }
  return widest;
}

void FreeGlyphWidthCache() { GlyphWidthCache() = ByteVector{}; }

Result<TextImage> RenderStringImage(StringView text, efi::BltPixel foreground,
                                    efi::BltPixel background) {
  efi::HiiFontProtocol& font = *TRY(LocateHiiProtocols()).font;
  const String terminated{text};
  const efi::FontDisplayInfo style{.foreground = foreground, .background = background};

  // One pass into a buffer that any line of the text fits: a font service that is asked to make
  // the image itself may make one as large as a screen, which costs more than the drawing.
  const size_t room = std::min<size_t>(text.size() * kWidestGlyph, UINT16_MAX);
  if (room == 0) return TextImage{};
  std::vector<efi::BltPixel> canvas(room * kRenderedRows, background);
  efi::ImageOutput target{.width = static_cast<uint16_t>(room),
                          .height = static_cast<uint16_t>(kRenderedRows),
                          .bitmap = canvas.data()};
  efi::ImageOutput* image = &target;
  efi::HiiRowInfo line{};
  TRY(Render(font, terminated, style, &image, &line));
  const size_t width = std::min(line.line_width, room);
  if (width == 0) return TextImage{};

  TextImage result{width, {}};
  result.pixels.reserve(width * efi::kGlyphHeight);
  for (size_t row = 0; row < efi::kGlyphHeight; ++row) {
    const auto start = canvas.begin() + static_cast<ptrdiff_t>(row * room);
    result.pixels.insert(result.pixels.end(), start, start + static_cast<ptrdiff_t>(width));
  }
  return result;
}

}  // namespace engine
