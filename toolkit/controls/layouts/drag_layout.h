#pragma once

#include <span>

#include "platform/graphics/geometry.h"
#include "toolkit/controls/attributes.h"
#include "toolkit/controls/layouts/order_keeping_layout.h"

namespace toolkit {

// A layout whose children the user reorders by dragging. A child that is dragged half its length
// from its home and reaches the middle of its neighbour swaps places with it.
class CDragLayout : public COrderKeepingLayout {
 public:
  void Layout(CView& view) final;
  void ChildAdded(CView& view, CView& child) override;
  void ChildRemoved(CView& view, CView& child) override;

  // Ends a drag: the child settles into its place, and the view's children take the new order.
  void Drop(CView& view);

 protected:
  // Calls Place for each of the visible children, which come in their order.
  virtual void Arrange(const CView& view, std::span<CView* const> children) = 0;
  virtual Orientation GetDragAxis() const = 0;
  // Where the dragged child may be, when the pointer has put it at its present position.
  virtual gfx::IntPoint Confine(const CView& view, const CView& child,
                                gfx::IntPoint home) const = 0;

  // Where the child is, or for the dragged one its home.
  gfx::IntPoint GetRestingPlace(const CView& child) const;
  // For the dragged child this only moves its home.
  void Place(CView& child, gfx::IntPoint position);
  // `position`, kept so that `length` fits in `room` with `margin` on both sides.
  static int KeepWithin(int position, int length, int room, int margin);

 private:
  void ChildMoved(CView& child);
  CView* FindSwapPartner(const CView& view, const CView& child, bool forward) const;
  std::vector<CView*> VisibleOrder(const CView& view) const;

  WeakRef<CView> dragged_;
  gfx::IntPoint home_;
  gfx::IntPoint last_position_;
};

}  // namespace toolkit
