// A component with a drawn frame, an inner view for its content, and the pointer behaviours that
// its owner may switch on.
#pragma once

#include "platform/graphics/color.h"
#include "toolkit/core/motion/drag_tracker.h"
#include "toolkit/core/motion/kinetic_scroller.h"
#include "toolkit/core/motion/resize_tracker.h"
#include "toolkit/core/view/view_delegate.h"

namespace toolkit {

// The view's FrameFill, FrameBorder and Glow flags say which parts of it are drawn.
struct Frame {
  gfx::Color fill = 0x80FFFFFF;
  gfx::Color border = 0xFF404040;
  gfx::Color glow = gfx::kBlack;
  int corner_radius = 5;
  int inset = 10;  // From the view's edges: the room for the glow.
};

// The state of a widget's move drag at one moment.
struct DragSnapshot {
  CView* view;
  MotionLimits limits;
  bool dragging;
  Velocity velocity;
};

class CWidget : public CViewDelegate {
 public:
  // Clips its children, and lies the content inset inside the view on every side.
  CView& inner_view() const { return inner_view_; }
  gfx::IntPoint content_inset() const { return content_inset_; }
  void SetContentInset(gfx::IntPoint inset);

  // A change shows after MarkDirty of the view.
  Frame& frame() { return frame_; }
  const Frame& frame() const { return frame_; }

  // What a press does; the first that is on wins. With none, the press goes to the parent.
  bool IsDraggable() const { return draggable_; }
  void SetDraggable(bool on) { draggable_ = on; }
  bool IsResizable() const { return resizable_; }
  void SetResizable(bool on) { resizable_ = on; }
  bool HasKineticScrolling() const { return kinetic_scrolling_; }
  void SetKineticScrolling(bool on) { kinetic_scrolling_ = on; }

  CDragTracker& drag_tracker() { return drag_tracker_; }
  CResizeTracker& resize_tracker() { return resize_tracker_; }
  CKineticScroller& scroller() { return scroller_; }
  DragSnapshot GetSnapshot() const;

  void Draw(gfx::Canvas& canvas) override;
  // Whether its own Draw has a frame or a glow to draw.
  bool DrawsFrame() const;
  void PointerDown(const PointerEvent& event) override;
  void PointerUp(const PointerEvent& event) override;
  void WidthChanged() override;
  void HeightChanged() override;

 protected:
  explicit CWidget(CView& parent, const Frame& frame = {}, gfx::IntPoint content_inset = {30, 30});

 private:
  CView& inner_view_;
  gfx::IntPoint content_inset_;
  Frame frame_;

  bool draggable_ = false;
  bool resizable_ = false;
  bool kinetic_scrolling_ = false;
  CDragTracker drag_tracker_;
  CResizeTracker resize_tracker_;
  CKineticScroller scroller_;
};

}  // namespace toolkit
