// Along which axes, and how far, the pointer may move or resize a view.
#pragma once

#include <cstdint>
#include <optional>

namespace toolkit {

class CView;

enum class Axes : uint32_t { Horizontal, Vertical, Both };

// The values allowed along one axis.
struct Limits {
  std::optional<int> minimum{};
  std::optional<int> maximum{};

  // A maximum below the minimum wins.
  constexpr int Apply(int value) const {
    if (minimum && value < *minimum) value = *minimum;
    if (maximum && value > *maximum) value = *maximum;
    return value;
  }
};

struct MotionLimits {
  Axes axes = Axes::Both;
  Limits x{};  // For a resize, the width.
  Limits y{};  // For a resize, the height.

  void MoveView(CView& view, int to_x, int to_y) const;
  void ResizeView(CView& view, int width, int height) const;
};

}  // namespace toolkit
