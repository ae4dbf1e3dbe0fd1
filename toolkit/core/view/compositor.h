// Turns changes of the view tree into pixels on the screen.
#pragma once

#include "platform/base.h"
#include "platform/graphics/bitmap.h"
#include "toolkit/core/loop/handlers.h"
#include "toolkit/core/view/dirty_region.h"
#include "toolkit/core/view/view.h"

namespace toolkit {

// At the start of a loop turn the dirty views draw into their caches; then the caches are
// composited into a picture of the screen and copied out, both only within the dirty rectangles.
class CCompositor final : private RepaintListener {
 public:
  // Starts showing the tree under `root`, whose bounds are the screen.
  Status Attach(CView& root);
  void Detach();

  // Null while no tree is attached.
  CView* root_view() const { return root_; }
  const gfx::IntRect& screen_rect() const { return screen_rect_; }
  // What the screen shows.
  const gfx::Bitmap& screen_bitmap() const { return screen_; }
  const DirtyRegion& dirty_region() const { return dirty_; }

  // Follows the pointer.
  CView* pointer_view() const { return pointer_view_; }
  void SetPointerView(CView* view) { pointer_view_ = view; }
  CView* tooltip_view() const { return tooltip_view_; }
  void SetTooltipView(CView* view) { tooltip_view_ = view; }
  // The window shown last. It gets the keys while no view has the focus.
  CView* window_view() const { return window_view_; }
  void SetWindowView(CView* view) { window_view_ = view; }

  // Has the view drawn again.
  void RequestFullRepaint(CView& view);
  // Has the view's area composited again.
  void InvalidateView(CView& view) { view.Invalidate(); }
  void InvalidateRect(const gfx::IntRect& area);

  void OnRepaint(RepaintKind kind);

 private:
  friend class CView;

  void OnNotify(RepaintKind kind, uint32_t /*argument*/) override { OnRepaint(kind); }
  void CompositeDirtyRects();
  bool NeedsWholeScreen();

  WeakRef<CView> root_;
  WeakRef<CView> pointer_view_;
  WeakRef<CView> tooltip_view_;
  WeakRef<CView> window_view_;
  gfx::IntRect screen_rect_;
  gfx::Bitmap screen_;
  DirtyRegion dirty_;
  // Views with BlurBehind, shown or not; while there are none, nobody has to look for them.
  int blurring_views_ = 0;
  bool screen_is_blurred_ = false;
};

CCompositor& GetCompositor();

}  // namespace toolkit
