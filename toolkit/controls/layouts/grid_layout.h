#pragma once

#include <span>

#include "platform/graphics/geometry.h"
#include "toolkit/controls/control_style.h"
#include "toolkit/controls/layouts/order_keeping_layout.h"

namespace toolkit {

// The values of Attr::GridPlacement. In all but the first, Left and Right stay among a grid's
// children, going round.
enum class GridPlacement : uint32_t {
  Rows,
  TabbedRows,  // Tab goes round too.
  ClosedRows,
  RightAligned,  // From the bottom right corner leftward, the last child first.
};

// Gives each child the first free place, from left to right and then downward. A child with
// NoParentRefit stays where it is, and the others flow around it.
class CGridLayout final : public COrderKeepingLayout {
 public:
  void SetLeft(int left) { left_ = left; }
  void SetTop(int top) { top_ = top; }
  void SetColumnSpacing(int spacing) { column_spacing_ = spacing; }
  void SetRowSpacing(int spacing) { row_spacing_ = spacing; }
  // All four, scaled to the screen.
  void SetMetrics(const LayoutParameters& design);

  GridPlacement placement() const { return placement_; }
  void SetPlacement(GridPlacement placement) { placement_ = placement; }

  void Layout(CView& view) override;

  // What the children up to the first hidden one needed in the last pass.
  int content_height() const { return content_height_; }

 private:
  gfx::IntRect FindPlace(const CView& view, const CView& child,
                         std::span<const gfx::IntRect> taken) const;
  int MeasureContent(const CView& view) const;

  int left_ = 0;
  int top_ = 0;
  int column_spacing_ = 0;
  int row_spacing_ = 0;
  GridPlacement placement_ = GridPlacement::Rows;
  int content_height_ = 0;
};

}  // namespace toolkit
