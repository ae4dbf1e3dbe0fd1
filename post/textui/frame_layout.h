// Where the six frames of a text-mode setup page stand on the screen.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace post {

enum class FrameKind : uint32_t {
  Main = 0,
  TitleBar = 1,
  Help = 2,
  KeyLegend = 3,
  PageTabs = 4,
  StatusLine = 5,
  Empty = 7,
};

struct FrameLayout {
  FrameKind kind = FrameKind::Empty;
  bool visible = false;
  bool border = false;  // One row above and one below the controls stay free.
  uint8_t width = 0;
  uint8_t height = 0;
  uint8_t top = 0;
  uint8_t left = 0;
  uint8_t foreground = 0;
  uint8_t background = 0;
};

inline constexpr size_t kFramesPerPage = 6;
using FrameLayoutTable = std::array<FrameLayout, kFramesPerPage>;

// The table that suits the screen that SelectScreenLayout chose.
const FrameLayoutTable& CurrentFrameLayouts();

}  // namespace post
