// The line that a separator draws, in its view's foreground colour.
#pragma once

#include <cstdint>

#include "toolkit/core/view/view_delegate.h"

namespace toolkit {

// Any other value draws nothing.
enum class DividerStyle : uint32_t {
  Hairline = 0,  // Along the bottom or the right edge.
  Solid = 1,     // As thick as the view, like those below.
  FadeToLeft = 4,
  FadeToRight = 5,
  FadeToBothEnds = 6,
};

class CDividerLine final : public CViewDelegate {
 public:
  explicit CDividerLine(CView& parent);

  void SetStyle(DividerStyle style);
  void SetVertical(bool vertical);

  void Draw(gfx::Canvas& canvas) override;

 private:
  DividerStyle style_ = DividerStyle::Hairline;
  bool vertical_ = false;
};

}  // namespace toolkit
