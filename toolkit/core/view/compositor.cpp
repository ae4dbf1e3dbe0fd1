/*
 * Gathers dirty areas and repaint requests, then answers them in OnRepaint: a full repaint renders
 * the views into their caches, a dirty one composites the areas into screen_ and copies them to
 * the frame buffer.
 */
#include "toolkit/core/view/compositor.h"

#include "platform/graphics/canvas.h"
#include "toolkit/core/loop/application.h"
#include "toolkit/core/view/bitmap_cache.h"
#include "toolkit/core/view/frame_buffer.h"

namespace toolkit {
namespace {

bool ShowsBlurringView(const CView& view) {
  // A hidden view hides its children too, so the search stops there.
  if (!view.IsVisible()) return false;
  if (view.GetBlurBehind()) return true;
  for (const CView& child : view.Children()) {
    if (ShowsBlurringView(child)) return true;
  }
  return false;
}

}  // namespace

CCompositor& GetCompositor() {
  // The one compositor, made on first use and reached only through this function.
  static CCompositor compositor;
  return compositor;
}

Status CCompositor::Attach(CView& root) {
  // Drops the earlier tree and its listeners first; if the bitmap then cannot be made, the
  // compositor stays detached.
  Detach();
  screen_ = TRY(gfx::Bitmap::Create(root.GetWidth(), root.GetHeight()));
  // Must be set before InvalidateRect, which clips to it and would otherwise add nothing.
  screen_rect_ = screen_.bounds();
  root_ = &root;

  CApplication& application = GetApplication();
  application.AddListener(*this, RepaintKind::Full, 0);
  application.AddListener(*this, RepaintKind::Dirty, 1);
  RequestFullRepaint(root);
  InvalidateRect(screen_rect_);
  return Status::Success;
}

void CCompositor::Detach() {
  GetApplication().RemoveListener(*this);
  root_ = nullptr;
  screen_rect_ = {};
  screen_ = {};
  dirty_.Clear();
  CBitmapCache::ReleaseScratchSheet();
}

void CCompositor::RequestFullRepaint(CView& view) {
  view.Changed();
  GetApplication().RequestRepaint(RepaintKind::Full);
}

void CCompositor::InvalidateRect(const gfx::IntRect& area) {
  dirty_.Add(area, screen_rect_);
  // An area wholly off the screen adds nothing, and asks for no repaint unless others are waiting.
  if (!dirty_.empty()) GetApplication().RequestRepaint(RepaintKind::Dirty);
}

void CCompositor::OnRepaint(RepaintKind kind) {
  if (!root_) return;
  if (kind == RepaintKind::Full) root_->Render();
  if (kind == RepaintKind::Dirty) CompositeDirtyRects();
}

void CCompositor::CompositeDirtyRects() {
  // The screen overlaps whatever was collected, so Add merges it all into one rectangle.
  if (NeedsWholeScreen()) dirty_.Add(screen_rect_, screen_rect_);
  gfx::Canvas canvas{screen_};
  for (const gfx::IntRect& area : dirty_.rects()) root_->Composite(canvas, area);
  GetFrameBuffer().BlitRects(dirty_.rects(), screen_);
  dirty_.Clear();
}

// A blur reaches all over the screen: while one is shown, and once more when it has gone.
bool CCompositor::NeedsWholeScreen() {
  const bool blurred = blurring_views_ > 0 && ShowsBlurringView(*root_);
  // The exchange stands on the left so that it runs each time; behind `blurred ||` it would be
  // skipped and the state not stored. When a blur goes, it returns true once and false on the next
  // call.
  return std::exchange(screen_is_blurred_, blurred) || blurred;
}

}  // namespace toolkit
