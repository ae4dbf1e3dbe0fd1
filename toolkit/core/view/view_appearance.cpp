// CView's looks: the properties that change them, the areas they invalidate, and the render pass.
#include "platform/graphics/canvas.h"
#include "toolkit/core/assets/image_cache.h"
#include "toolkit/core/loop/application.h"
#include "toolkit/core/view/bitmap_cache.h"
#include "toolkit/core/view/compositor.h"
#include "toolkit/core/view/view.h"
#include "toolkit/core/view/view_delegate.h"
#include "toolkit/core/view/view_painter.h"

namespace toolkit {

void CView::SetVisible(bool visible) {
  SetCompositing(visible_, visible);
  MarkDirty();
  RunLayout();
  if (parent_) parent_->Relayout();
}

void CView::SetOpacity(uint8_t opacity) { SetCompositing(opacity_, opacity); }

uint8_t CView::GetEffectiveOpacity() const { return OpacityBelow(nullptr); }

uint8_t CView::OpacityBelow(const CView* group) const {
  int opacity = gfx::kOpaque;
  for (const CView* view = this; view != group; view = view->parent_) {
    opacity = opacity * view->opacity_ / gfx::kOpaque;
  }
  return static_cast<uint8_t>(opacity);
}

void CView::SetClipChildren(bool on) {
  SetCompositing(clip_children_, on);
  MarkDirty();
}

void CView::SetRotation(int degrees) { SetCompositing(rotation_, degrees); }

void CView::SetPivotX(int x) { SetCompositing(pivot_.x, x); }

void CView::SetPivotY(int y) { SetCompositing(pivot_.y, y); }

void CView::SetFlatten(bool on) {
  SetCompositing(flatten_, on);
  InvalidateFlattened();
}

void CView::SetBlurBehind(bool on) {
  if (on == blur_behind_) return;
  GetCompositor().blurring_views_ += on ? 1 : -1;
  SetCompositing(blur_behind_, on);
}

void CView::SetUseColorMatrix(bool on) {
  // A matrix can colour transparent pixels too, so the cache must hold them all.
  if (std::exchange(use_color_matrix_, on) != on) MarkDirty();
}

void CView::SetColorMatrix(const gfx::ColorMatrix& matrix) {
  color_matrix_ = std::make_unique<gfx::ColorMatrix>(matrix);
  Invalidate();
}

void CView::SetOutline(bool on) { SetCompositing(outline_, on); }

void CView::SetOutlineWidth(int width) { SetCompositing(outline_width_, width); }

void CView::SetHasContent(bool on) {
  has_content_ = on;
  if (on && dirty_) GetApplication().RequestRepaint(RepaintKind::Full);
}

void CView::SetBackgroundColor(gfx::Color color) {
  background_ = color;
  has_content_ = true;
  MarkDirty();
}

void CView::SetForegroundColor(gfx::Color color) {
  foreground_ = color;
  has_content_ = true;
  MarkDirty();
}

void CView::SetScale(float scale) {
  scale_ = scale;
  MarkDirty();
}

void CView::SetContentFlag(bool& flag, bool on) {
  flag = on;
  has_content_ |= on;
  MarkDirty();
}

void CView::SetImageById(const Guid& set, uint16_t id) { SetImage(LoadImageById(set, id)); }

void CView::SetImageByPath(std::string_view path) { SetImage(LoadImageByPath(path)); }

void CView::SetImageFromPixels(Bytes pixels, const Guid& key) {
  SetImage(LoadImageFromPixels(pixels, width_, height_, key));
}

void CView::SetImage(const gfx::Bitmap* image) {
  image_ = image;
  MarkDirty();
}

void CView::MarkDirty() { GetCompositor().RequestFullRepaint(*this); }

void CView::Changed() {
  dirty_ = true;
  NotifyListeners(ViewChange::Changed);
}

void CView::Invalidate() { InvalidateArea(Rotated(OwnExtent())); }

void CView::InvalidateSubtree() { InvalidateArea(SubtreeExtent()); }

void CView::InvalidateFlattened() { flattened_.reset(); }

// Follows the area up through the ancestors' rotations and clips to where it shows on the screen.
void CView::InvalidateArea(gfx::IntRect area) {
  if (!visible_ || area.empty()) return;
  const CView* top = this;
  for (CView* ancestor = parent_; ancestor; ancestor = ancestor->parent_) {
    if (!ancestor->visible_) return;
    if (ancestor->flatten_) ancestor->InvalidateFlattened();
    // Filtering carries a change into the neighbouring pixels.
    if (ancestor->rotation_ != 0 && !area.empty()) area = ancestor->Rotated(area.Inset(-1, -1));
    if (ancestor->clip_children_) area = area.Intersection(ancestor->GetBounds());
    top = ancestor;
  }
  CCompositor& compositor = GetCompositor();
  if (top == compositor.root_view()) compositor.InvalidateRect(area);
}

// An empty view shows none of its children.
gfx::IntRect CView::SubtreeExtent() const {
  gfx::IntRect extent = OwnExtent();
  if (!visible_ || GetBounds().empty()) return {};
  if (!clip_children_) {
    for (const CView& child : Children()) extent = extent.Union(child.SubtreeExtent());
  }
  return Rotated(extent);
}

gfx::IntRect CView::OwnExtent() const {
  const int outline = outline_ && outline_width_ > 0 ? outline_width_ : 0;
  return GetBounds().Inset(-outline, -outline);
}

gfx::IntRect CView::Rotated(const gfx::IntRect& area) const {
  if (rotation_ == 0 || area.empty()) return area;
  return gfx::RoundOut(RotationMatrix().MapRect(gfx::ToRect(area))).Inset(-1, -1);
}

gfx::Matrix CView::RotationMatrix() const {
  return gfx::Matrix::Rotation(static_cast<float>(rotation_),
                               gfx::ToPoint(screen_.x + pivot_.x, screen_.y + pivot_.y));
}

void CView::Render() {
  if (IsOffScreen()) return;
  caches_released_ = false;
  if (dirty_ && has_content_) RenderContent();
  for (CView& child : Children()) child.Render();
}

void CView::RenderContent() {
  const gfx::Bitmap* image = draw_image_ ? image_ : nullptr;
  const CBitmapCache::Content content{
      .width = width_,
      .height = height_,
      .background = background_,
      .opaque = opaque_ || (image && image->opaque() && !image->empty() && scale_ >= 1),
      .keep_previous = no_clear_,
      .needs_every_pixel = image || use_color_matrix_,
      .background_only =
          !image && !use_color_matrix_ && (!delegate_ || !delegate_->DrawsOverBackground()),
  };
  const auto draw = [&](gfx::Canvas& canvas) {
    if (scale_ != 1) canvas.Scale(scale_, scale_);
    if (image) canvas.DrawBitmapRect(*image, gfx::IntRect::FromSize(width_, height_));
    if (delegate_) delegate_->Draw(canvas);
  };

  // The cache is out of the view's hands meanwhile, since a delegate may resize it as it draws.
  std::unique_ptr cache = cache_ ? std::move(cache_) : std::make_unique<CBitmapCache>();
  const bool looks_different = cache->Render(content, std::cref(draw));
  if (width_ != content.width || height_ != content.height) return;

  cache_ = std::move(cache);
  dirty_ = false;
  if (!looks_different) return;
  InvalidateFlattened();
  Invalidate();
}

void CView::Composite(gfx::Canvas& screen, const gfx::IntRect& area) {
  ViewPainter::PaintScreen(*this, screen, area);
}

std::span<gfx::Pixel> CView::LockPixels() {
  has_content_ = true;
  if (!cache_) cache_ = std::make_unique<CBitmapCache>();
  InvalidateFlattened();
  Invalidate();
  return cache_->LockPixels(width_, height_);
}

void CView::ReleaseCaches() {
  DropCaches();
  InvalidateSubtree();
  GetApplication().RequestRepaint(RepaintKind::Full);
}

void CView::DropCaches() {
  if (cache_) dirty_ = true;
  cache_.reset();
  flattened_.reset();
  for (CView& child : Children()) child.DropCaches();
}

bool CView::IsOffScreen() {
  if (visible_ && !LiesOffScreen()) return false;
  // Once is enough: every render pass comes by each hidden page.
  if (!std::exchange(caches_released_, true)) {
    DropCaches();
    InvalidateSubtree();
  }
  return true;
}

bool CView::LiesOffScreen() const {
  const gfx::IntRect& screen = GetCompositor().screen_rect();
  if (screen.empty()) return false;
  const gfx::IntRect bounds = GetBounds();
  return (bounds.left < 0 && bounds.right < 0) || bounds.left > screen.right ||
         (bounds.top < 0 && bounds.bottom < 0) || bounds.top > screen.bottom;
}

}  // namespace toolkit
