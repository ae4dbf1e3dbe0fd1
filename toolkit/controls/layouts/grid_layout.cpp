#include "toolkit/controls/layouts/grid_layout.h"

#include <algorithm>
#include <climits>

#include "toolkit/core/view/frame_buffer.h"
#include "toolkit/core/view/view.h"

namespace toolkit {
namespace {

// Of right-aligned children: from the right edge, and between them.
constexpr int kRightMargin = 10;
constexpr int kRightAlignedGap = 15;

gfx::IntRect PlaceOf(const CView& child) {
  return gfx::IntRect::FromXywh(child.GetX(), child.GetY(), child.GetWidth(), child.GetHeight());
}

}  // namespace

void CGridLayout::SetMetrics(const LayoutParameters& design) {
  SetLeft(ScaleX(design.left));
  SetTop(ScaleY(design.top));
  SetColumnSpacing(ScaleX(design.column_spacing));
  SetRowSpacing(ScaleY(design.row_spacing));
}

void CGridLayout::Layout(CView& view) {
  const bool backward = placement_ == GridPlacement::RightAligned;
  CView* const first = backward ? view.GetLastChild() : view.GetFirstChild();
  const auto next = backward ? &CView::GetPrevSibling : &CView::GetNextSibling;

  std::vector<gfx::IntRect> taken;
  for (CView* child = first; child; child = (child->*next)()) {
    if (child->GetNoParentRefit()) taken.push_back(PlaceOf(*child));
  }
  for (CView* child = first; child; child = (child->*next)()) {
    if (child->GetNoParentRefit()) continue;
    const gfx::IntRect place = FindPlace(view, *child, taken);
    child->SetPosition(place.left, place.top);
    taken.push_back(PlaceOf(*child));
  }
  content_height_ = MeasureContent(view);
}

gfx::IntRect CGridLayout::FindPlace(const CView& view, const CView& child,
                                    std::span<const gfx::IntRect> taken) const {
  const bool right_aligned = placement_ == GridPlacement::RightAligned;
  const int width = child.GetWidth();
  int x = right_aligned ? view.GetWidth() - width - kRightMargin : left_;
  int y = right_aligned ? view.GetHeight() - child.GetHeight() : top_;
  for (;;) {
    const auto place = gfx::IntRect::FromXywh(x, y, width, child.GetHeight());
    const auto obstacle =
        std::ranges::find_if(taken, [&](const auto& other) { return place.Intersects(other); });
    if (obstacle == taken.end()) return place;

    // A negative spacing would meet the same obstacle for ever.
    x = right_aligned ? obstacle->left - width - kRightAlignedGap
                      : obstacle->right + std::max(column_spacing_, 0);
    if (right_aligned ? x < 0 : x + width > view.GetWidth()) {
      x = left_;
      y = obstacle->bottom + std::max(row_spacing_, 0);
    }
  }
}

int CGridLayout::MeasureContent(const CView& view) const {
  int top = INT_MAX;
  int bottom = INT_MIN;
  for (const CView& child : view.Children()) {
    if (!child.IsVisible()) break;
    top = std::min(top, child.GetY());
    bottom = std::max(bottom, child.GetY() + child.GetHeight());
  }
  return bottom > top ? bottom - top + 2 * top_ : 0;
}

}  // namespace toolkit
