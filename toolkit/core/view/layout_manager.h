// The interface of the objects that place a view's children.
#pragma once

#include "toolkit/core/ref.h"

namespace toolkit {

class CView;

// Made with MakeRef and handed to CView::SetLayout, which keeps it alive.
class CLayoutManager : public RefCounted {
 public:
  virtual void Layout(CView& view) = 0;

  virtual void ChildAdded(CView& view, CView& /*child*/);
  // The child is no longer linked into the view, and lives at least until this returns.
  virtual void ChildRemoved(CView& view, CView& /*child*/);

  // For layouts that remember an order of the children and can restore it.
  virtual void AppendOrderItem(CView& /*child*/) {}
  virtual void ApplyOrder(CView& /*view*/) {}
};

}  // namespace toolkit
