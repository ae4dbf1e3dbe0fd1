#include "toolkit/core/view/dirty_region.h"

namespace toolkit {

void DirtyRegion::Add(gfx::IntRect area, const gfx::IntRect& screen) {
  area = area.Intersection(screen);
  if (area.empty()) return;

  for (size_t i = 0; i < count_;) {
    if (rects_[i].Contains(area)) return;
    if (!rects_[i].Intersects(area)) {
      ++i;
      continue;
    }
    // The union may reach rectangles that the area itself missed, so all are looked at again.
    area = area.Union(rects_[i]);
    rects_[i] = rects_[--count_];
    i = 0;
  }

  if (count_ == kMaxRects) {
    count_ = 0;
    area = screen;
  }
  rects_[count_++] = area;
}

}  // namespace toolkit
