#include "post/textui/frame_layout.h"

#include "post/text/attributes.h"
#include "post/text/screen_layout.h"

namespace post {
namespace {

using enum FrameKind;
using enum efi::TextColor;

// The bars across the screen are white or light grey on blue, the areas below them blue on grey.
constexpr uint8_t kBar = Background(Blue);
constexpr uint8_t kArea = Background(LightGray);

constexpr FrameLayoutTable kLargeLayouts{{
    {TitleBar, true, false, 100, 1, 0, 0, Foreground(White), kBar},
    {PageTabs, true, false, 100, 1, 1, 0, Foreground(LightGray), kBar},
    {Main, true, false, 64, 26, 3, 1, Foreground(Blue), kArea},
    {Help, true, false, 32, 11, 3, 67, Foreground(Blue), kArea},
    {KeyLegend, true, false, 32, 13, 16, 67, Foreground(Blue), kArea},
    {StatusLine, true, false, 100, 1, 30, 0, Foreground(LightGray), kBar},
}};

constexpr FrameLayoutTable kSmallLayouts{{
    {TitleBar, true, false, 80, 1, 0, 0, Foreground(White), kBar},
    {PageTabs, true, false, 80, 1, 1, 0, Foreground(LightGray), kBar},
    {Main, true, false, 51, 20, 3, 1, Foreground(Blue), kArea},
    {Help, true, false, 25, 9, 3, 54, Foreground(Blue), kArea},
    {KeyLegend, true, false, 25, 9, 13, 54, Foreground(Blue), kArea},
    {StatusLine, true, false, 80, 1, 23, 0, Foreground(LightGray), kBar},
}};

}  // namespace

const FrameLayoutTable& CurrentFrameLayouts() {
  return Layout().large ? kLargeLayouts : kSmallLayouts;
}

}  // namespace post
