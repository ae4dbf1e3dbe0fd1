#include "toolkit/core/view/view_painter.h"

#include "toolkit/core/view/bitmap_cache.h"
#include "toolkit/core/view/box_blur.h"

namespace toolkit {

// Closed windows stay in the tree behind the open one, so starting at the topmost view that hides
// the whole area saves most of the work.
void ViewPainter::PaintScreen(CView& root, gfx::Canvas& screen, const gfx::IntRect& area) {
  const auto saved = screen.Save();
  screen.ClipDeviceRect(area);

  ViewPainter painter{screen, area, screen.bitmap().bounds()};
  painter.cover_ = painter.FindCover(root);
  if (!painter.cover_) screen.DrawColor(gfx::kBlack);
  painter.Paint(root, /*upright=*/true);
}

const CView* ViewPainter::FindCover(const CView& view) const {
  if (!view.visible_ || view.opacity_ != gfx::kOpaque || view.rotation_ != 0) return nullptr;
  const gfx::IntRect bounds = view.GetBounds();
  const bool spans_area = bounds.Contains(area_);
  if (!spans_area && (view.clip_children_ || !bounds.Intersects(limit_))) return nullptr;

  if (!view.flatten_) {
    for (const CView* child = view.last_child_; child; child = child->previous_sibling_) {
      if (const CView* cover = FindCover(*child)) return cover;
    }
  }
  const bool opaque = view.cache_ && view.cache_->IsOpaque() && !view.use_color_matrix_;
  return spans_area && opaque ? &view : nullptr;
}

// `upright` says that no ancestor is rotated, so that bounds tell where a view lands.
void ViewPainter::Paint(CView& view, bool upright) {
  if (!view.visible_ || (cover_ && !cover_->IsWithin(view))) return;
  if (cover_ == &view) cover_ = nullptr;
  if (view.blur_behind_ && !group_) BoxBlur(canvas_.bitmap());

  const gfx::IntRect bounds = view.GetBounds();
  if (!bounds.Intersects(limit_)) return;
  if (!view.clip_children_ && view.rotation_ == 0) return PaintContents(view, upright);
  if (view.clip_children_ && upright && !bounds.Intersects(area_)) return;

  const auto saved = canvas_.Save();
  if (view.clip_children_) canvas_.ClipRect(bounds);
  if (view.rotation_ != 0) canvas_.Concat(view.RotationMatrix());
  PaintContents(view, upright && view.rotation_ == 0);
}

void ViewPainter::PaintContents(CView& view, bool upright) {
  if (!cover_ && (!upright || view.GetBounds().Intersects(area_))) {
    if (view.flatten_) {
      PaintFlattened(view);
    } else {
      PaintCache(view);
    }
  }
  if (view.flatten_) return;
  for (CView& child : view.Children()) Paint(child, upright);
}

void ViewPainter::PaintCache(const CView& view) {
  if (!view.cache_ || view.cache_->IsBlank()) return;
  static constexpr gfx::ColorMatrix kZeroMatrix{};
  const gfx::ColorMatrix* matrix = view.color_matrix_ ? view.color_matrix_.get() : &kZeroMatrix;
  view.cache_->Paint(canvas_, view.GetBounds(),
                     {view.OpacityBelow(group_), view.use_color_matrix_ ? matrix : nullptr});
}

void ViewPainter::PaintFlattened(CView& view) {
  if (!view.flattened_) Flatten(view);
  if (!view.flattened_) return;
  canvas_.DrawBitmap(*view.flattened_, view.screen_.x, view.screen_.y,
                     {.alpha = view.OpacityBelow(group_)});
}

void ViewPainter::Flatten(CView& view) {
  Result<gfx::Bitmap> image = gfx::Bitmap::Create(view.width_, view.height_);
  if (!image) return;

  const gfx::IntRect bounds = view.GetBounds();
  gfx::Canvas canvas{*image};
  canvas.Translate(static_cast<float>(-bounds.left), static_cast<float>(-bounds.top));
  if (view.cache_) view.cache_->Paint(canvas, bounds, {});

  ViewPainter painter{canvas, bounds, bounds};
  painter.group_ = &view;
  for (CView& child : view.Children()) painter.Paint(child, /*upright=*/true);
  view.flattened_ = std::make_unique<gfx::Bitmap>(std::move(*image));
}

}  // namespace toolkit
