#include "frontend/elements/tooltip.h"

#include <algorithm>

#include "toolkit/core/desktop.h"
#include "toolkit/core/loop/application.h"
#include "toolkit/core/text/tooltip.h"
#include "toolkit/core/view/frame_buffer.h"
#include "toolkit/core/view/view.h"

namespace frontend {

void ShowTooltip(StringView text) {
  constexpr int kWidth = 115;
  constexpr int kHeight = 25;
  constexpr int kBelowPointer = 32;
  constexpr int kEdgeMargin = 10;

  toolkit::CDesktop& desktop = toolkit::GetDesktop();
  toolkit::CView& bubble = desktop.tooltip().view();
  bubble.SetSize(toolkit::ScaleX(kWidth), toolkit::ScaleY(kHeight));
  desktop.tooltip().SetText(text);

  const toolkit::CApplication& application = toolkit::GetApplication();
  const int right_most = desktop.width() - bubble.GetWidth() - kEdgeMargin;
  const int below = application.pointer_y() + kBelowPointer;
  const int above = application.pointer_y() - bubble.GetHeight() - kEdgeMargin;
  bubble.SetPosition(std::min(application.pointer_x(), right_most),
                     below + bubble.GetHeight() < desktop.height() ? below : above);
  bubble.SetVisible(true);
  bubble.BringToFront();
}

void HideTooltip() { toolkit::GetDesktop().tooltip().view().SetVisible(false); }

}  // namespace frontend
