#include "post/textui/frame_layout.h"

#include "post/text/screen_layout.h"

namespace post {
namespace {

using enum FrameKind;

constexpr FrameLayoutTable kLargeLayouts{{
    {TitleBar, true, false, 100, 1, 0, 0, 0x0F, 0x10},
    {PageTabs, true, false, 100, 1, 1, 0, 0x07, 0x10},
    {Main, true, false, 64, 26, 3, 1, 0x01, 0x70},
    {Help, true, false, 32, 11, 3, 67, 0x01, 0x70},
    {KeyLegend, true, false, 32, 13, 16, 67, 0x01, 0x70},
    {StatusLine, true, false, 100, 1, 30, 0, 0x07, 0x10},
}};

constexpr FrameLayoutTable kSmallLayouts{{
    {TitleBar, true, false, 80, 1, 0, 0, 0x0F, 0x10},
    {PageTabs, true, false, 80, 1, 1, 0, 0x07, 0x10},
    {Main, true, false, 51, 20, 3, 1, 0x01, 0x70},
    {Help, true, false, 25, 9, 3, 54, 0x01, 0x70},
    {KeyLegend, true, false, 25, 9, 13, 54, 0x01, 0x70},
    {StatusLine, true, false, 80, 1, 23, 0, 0x07, 0x10},
}};

}  // namespace

const FrameLayoutTable& CurrentFrameLayouts() {
  return Layout().large ? kLargeLayouts : kSmallLayouts;
}

}  // namespace post
