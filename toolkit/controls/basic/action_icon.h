#pragma once

#include <cstdint>

#include "toolkit/controls/widget.h"

namespace toolkit {

// The second hot spot at the right edge of an item button or a tree node. Its geometry is that of
// the widget's inner view, and of a row at the top of it.
struct ActionIcon {
  static constexpr int kSize = 10;
  static constexpr int kRightMargin = 5;
  static constexpr int kColumnWidth = 23;

  uint16_t normal_id = 0;
  uint16_t pointed_id = 0;
  bool pointed_at = false;

  bool IsSet() const { return normal_id != 0 && pointed_id != 0; }
  uint16_t id() const { return pointed_at ? pointed_id : normal_id; }

  // Notes whether the pointer is on the icon. True when that has changed.
  bool TrackPointer(const CWidget& widget, int row_height, const PointerEvent& event);
  // A click counts in the whole column around the icon.
  static bool IsInColumn(const CWidget& widget, int row_height, const PointerEvent& event);
};

}  // namespace toolkit
