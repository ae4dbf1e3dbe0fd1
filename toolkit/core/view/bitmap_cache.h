// What a view drew last, kept so that it can be composited any number of times.
#pragma once

#include <functional>
#include <span>

#include "platform/graphics/bitmap.h"
#include "platform/graphics/paint.h"

namespace gfx {
class Canvas;
}

namespace toolkit {

// Most views are containers that draw nothing but perhaps a background, or labels that draw on a
// small part of themselves. So the cache is either one colour, or a picture of only the part that
// was drawn on.
class CBitmapCache {
 public:
  struct Content {
    int width = 0;
    int height = 0;
    gfx::Color background = gfx::kTransparent;
    bool opaque = false;         // Whatever the background, no pixel stays translucent.
    bool keep_previous = false;  // Draw on top of the picture so far.
    bool needs_every_pixel = false;
    bool background_only = false;  // Nothing is drawn over the background.
  };
  using Draw = std::function<void(gfx::Canvas&)>;

  // Fills in the background and lets `draw` paint over it. False when the result is known to look
  // as before. When memory is short, only the background remains.
  bool Render(const Content& content, const Draw& draw);

  // Turns the cache into a picture of that size; empty when memory is short.
  std::span<gfx::Pixel> LockPixels(int width, int height);

  // Draws the cache over the view's bounds.
  void Paint(gfx::Canvas& canvas, const gfx::IntRect& bounds, const gfx::BitmapPaint& paint) const;

  bool IsBlank() const { return picture_.empty() && gfx::AlphaOf(fill_) == 0; }
  // True when it hides everything under the view.
  bool IsOpaque() const { return picture_.opaque() || gfx::AlphaOf(fill_) == gfx::kOpaque; }
  const gfx::Bitmap& picture() const { return picture_; }

  // Frees the sheet on which views draw before their picture is cut out.
  static void ReleaseScratchSheet();

 private:
  bool ExpandPicture(int width, int height);
  void RenderWhole(const Content& content, const Draw& draw);
  void RenderCropped(const Content& content, const Draw& draw);
  void BecomeColor(gfx::Color color);

  // Only one of the two is in use.
  gfx::Color fill_ = gfx::kTransparent;
  gfx::Bitmap picture_;
  gfx::IntPoint picture_offset_;
};

}  // namespace toolkit
