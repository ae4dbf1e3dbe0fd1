/*
 * Fills its view's rectangle, or for a hairline one row or column of it, with the foreground
 * colour or a gradient that fades from it.
 */
#include "toolkit/core/view/divider_line.h"

#include "platform/graphics/canvas.h"

namespace toolkit {

CDividerLine::CDividerLine(CView& parent) : CViewDelegate(parent) {}

void CDividerLine::SetStyle(DividerStyle style) {
  style_ = style;
  view().MarkDirty();
}

void CDividerLine::SetVertical(bool vertical) {
  vertical_ = vertical;
  view().MarkDirty();
}

void CDividerLine::Draw(gfx::Canvas& canvas) {
  const int width = view().GetWidth();
  const int height = view().GetHeight();
  const gfx::Color color = view().GetForegroundColor();

  gfx::Paint paint{.color = color};
  const auto fade_from = [&](int x, int radius, gfx::Color outer) {
    // Without a radius the plain colour remains, as with FadeToBothEnds in a view 1 wide, where 1
    // / 2 gives 0.
    if (radius <= 0) return;
    paint.gradient = {gfx::ToPoint(x, height / 2), static_cast<float>(radius), color, outer};
  };
  switch (style_) {
    case DividerStyle::Hairline:
    case DividerStyle::Solid: break;
    case DividerStyle::FadeToLeft: fade_from(width, width, gfx::kTransparent); break;
    case DividerStyle::FadeToRight: fade_from(0, width, gfx::WithAlpha(color, 0)); break;
    // In a view 100 wide the gradient starts at 50 and has faded out 50 pixels to either side.
    case DividerStyle::FadeToBothEnds: fade_from(width / 2, width / 2, gfx::kTransparent); break;
    default: return;
  }

  // A line through the middle that is as thick as the view fills it.
  gfx::IntRect line = gfx::IntRect::FromSize(width, height);
  // Only a hairline heeds vertical_: in a view of 100 x 5 it fills row 4, or column 99 when
  // vertical.
  if (style_ == DividerStyle::Hairline) {
    if (vertical_) {
      line.left = width - 1;
    } else {
      line.top = height - 1;
    }
  }
  canvas.DrawRect(gfx::ToRect(line), paint);
}

}  // namespace toolkit
