// The composite pass: copies the caches of a view tree onto a canvas, bottom to top.
#pragma once

#include "platform/graphics/canvas.h"
#include "toolkit/core/view/view.h"

namespace toolkit {

class ViewPainter {
 public:
  // Replaces `area` of the screen's canvas with what the tree shows there, over black.
  static void PaintScreen(CView& root, gfx::Canvas& screen, const gfx::IntRect& area);

 private:
  ViewPainter(gfx::Canvas& canvas, const gfx::IntRect& area, const gfx::IntRect& limit)
      : canvas_(canvas), area_(area), limit_(limit) {}

  const CView* FindCover(const CView& view) const;
  void Paint(CView& view, bool upright);
  void PaintContents(CView& view, bool upright);
  void PaintCache(const CView& view);
  void PaintFlattened(CView& view);
  static void Flatten(CView& view);

  gfx::Canvas& canvas_;
  // Both in screen pixels. A view outside the limit hides its children too.
  gfx::IntRect area_;
  gfx::IntRect limit_;
  // Until the walk reaches this view, nothing that it meets would stay visible.
  const CView* cover_ = nullptr;
  // The view whose flattened image is being made; its opacity comes into play later.
  const CView* group_ = nullptr;
};

}  // namespace toolkit
