#include "toolkit/controls/basic/action_icon.h"

namespace toolkit {
namespace {

// How far the icon's hot spot reaches around the middle of the row.
constexpr int kReachUp = 5;
constexpr int kReachDown = 10;

struct RowPosition {
  int from_right;
  int from_top;
};

RowPosition Locate(const CWidget& widget, const PointerEvent& event) {
  const CView& inner = widget.inner_view();
  return {inner.GetX() + inner.GetWidth() - event.x, event.y - inner.GetY()};
}

}  // namespace

bool ActionIcon::TrackPointer(const CWidget& widget, int row_height, const PointerEvent& event) {
  const auto [from_right, from_top] = Locate(widget, event);
  const int from_middle = from_top - row_height / 2;
  const bool on_icon = from_right >= kRightMargin && from_right < kRightMargin + kSize &&
                       from_middle > -kReachUp && from_middle <= kReachDown;
  return std::exchange(pointed_at, on_icon) != on_icon;
}

bool ActionIcon::IsInColumn(const CWidget& widget, int row_height, const PointerEvent& event) {
  const auto [from_right, from_top] = Locate(widget, event);
  return from_right >= 0 && from_right < kColumnWidth && from_top > 0 && from_top <= row_height;
}

}  // namespace toolkit
