/*
 * Keeps a view's last look as either one colour or a picture, and paints it on demand. Render
 * picks the cheapest form that can hold the content: a colour, a full-size picture, or a picture
 * cut out of a shared scratch sheet. BecomeColor resets the cache and ExpandPicture turns whatever
 * it holds into a full-size picture.
 */
#include "toolkit/core/view/bitmap_cache.h"

#include "platform/graphics/canvas.h"

namespace toolkit {
namespace {

// Transparent between uses, and as large as the largest view that has drawn on it.
gfx::Bitmap scratch_sheet;

Result<gfx::Bitmap> BorrowScratchSheet(int width, int height) {
  // Only the number of pixels counts: a sheet made for 100 x 200 also serves 200 x 100. The old
  // sheet is freed before the new one is made, so both never take memory together.
  if (scratch_sheet.pixels().size() < static_cast<size_t>(width) * height) {
    scratch_sheet = {};
    scratch_sheet = TRY(gfx::Bitmap::Create(width, height));
  }
  // A view of the sheet's own memory in the asked shape, not a copy. `draw` must therefore not
  // render another cropped cache, which would use the same pixels.
  return gfx::Bitmap{scratch_sheet.pixels().data(), width, height};
}

}  // namespace

void CBitmapCache::ReleaseScratchSheet() { scratch_sheet = {}; }

bool CBitmapCache::Render(const Content& content, const Draw& draw) {
  const bool had_picture = !picture_.empty();
  const gfx::Color former_fill = fill_;

  if (content.width <= 0 || content.height <= 0) {
    BecomeColor(gfx::kTransparent);
  } else if (content.background_only && !content.keep_previous &&
             gfx::AlphaOf(content.background) == gfx::kOpaque) {
    // A panel or a backdrop of one colour: a picture of it would cost a screenful of pages.
    BecomeColor(content.background);
  } else if (content.opaque || content.keep_previous || content.needs_every_pixel) {
    RenderWhole(content, draw);
  } else {
    RenderCropped(content, draw);
  }
  // Pixels are not compared, so a picture before or after counts as a change. False remains for a
  // colour that stays the same.
  return had_picture || !picture_.empty() || fill_ != former_fill;
}

void CBitmapCache::RenderWhole(const Content& content, const Draw& draw) {
  if (!ExpandPicture(content.width, content.height)) return BecomeColor(content.background);

  gfx::Canvas canvas{picture_};
  if (content.keep_previous) {
    canvas.DrawColor(content.background);
  } else {
    picture_.Erase(content.background);
  }
  draw(canvas);
  // ExpandPicture has cleared the flag, so it is set anew once the drawing is done.
  picture_.SetOpaque(content.opaque || gfx::AlphaOf(content.background) == gfx::kOpaque);
}

void CBitmapCache::RenderCropped(const Content& content, const Draw& draw) {
  // Done first, so that the background is what remains if the sheet cannot be had or nothing is
  // drawn.
  BecomeColor(content.background);
  Result<gfx::Bitmap> sheet = BorrowScratchSheet(content.width, content.height);
  if (!sheet) return;

  gfx::Canvas sheet_canvas{*sheet};
  draw(sheet_canvas);
  const gfx::IntRect drawn = sheet_canvas.drawn_bounds();
  if (drawn.empty()) return;

  // On a blank background the drawn part is enough: drawing from (10, 5) to (60, 25) keeps 50 x 20
  // pixels at offset (10, 5). Any other background must fill the whole picture, since the colour
  // is given up for it.
  const gfx::IntRect kept = IsBlank() ? drawn : sheet->bounds();
  if (Result<gfx::Bitmap> picture = gfx::Bitmap::Create(kept.width(), kept.height())) {
    if (!IsBlank()) picture->Erase(fill_);
    gfx::Canvas canvas{*picture};
    canvas.ClipDeviceRect(drawn.Offset(-kept.left, -kept.top));
    canvas.DrawBitmap(*sheet, -kept.left, -kept.top);
    // Reads fill_, so it has to come before the fill is cleared.
    picture->SetOpaque(IsOpaque());

    fill_ = gfx::kTransparent;
    picture_ = std::move(*picture);
    picture_offset_ = {kept.left, kept.top};
  }
  // Runs even if no picture could be made, because the next borrower expects a transparent sheet.
  sheet->Erase(gfx::kTransparent, drawn);
}

std::span<gfx::Pixel> CBitmapCache::LockPixels(int width, int height) {
  return ExpandPicture(width, height) ? picture_.pixels() : std::span<gfx::Pixel>{};
}

// Makes the picture span the whole view, showing what the cache shows now.
bool CBitmapCache::ExpandPicture(int width, int height) {
  const gfx::IntRect whole = gfx::IntRect::FromSize(width, height);
  if (picture_.bounds() != whole) {
    Result<gfx::Bitmap> picture = gfx::Bitmap::Create(width, height);
    if (!picture) return false;
    gfx::Canvas canvas{*picture};
    // Carries the old look over, so it must precede BecomeColor, which drops it. If the creation
    // fails, the cache is left as it was.
    Paint(canvas, whole, {});
    BecomeColor(gfx::kTransparent);
    picture_ = std::move(*picture);
  }
  picture_.SetOpaque(false);
  return true;
}

void CBitmapCache::BecomeColor(gfx::Color color) {
  fill_ = color;
  picture_ = {};
  picture_offset_ = {};
}

void CBitmapCache::Paint(gfx::Canvas& canvas, const gfx::IntRect& bounds,
                         const gfx::BitmapPaint& paint) const {
  if (!picture_.empty()) {
    canvas.DrawBitmap(picture_, bounds.left + picture_offset_.x, bounds.top + picture_offset_.y,
                      paint);
  } else if (!IsBlank()) {
    const auto saved = canvas.Save();
    // DrawColor has no rectangle of its own, so the clip confines it to the view.
    canvas.ClipRect(bounds);
    canvas.DrawColor(gfx::WithAlpha(fill_, gfx::MultiplyAlpha(gfx::AlphaOf(fill_), paint.alpha)));
  }
}

}  // namespace toolkit
