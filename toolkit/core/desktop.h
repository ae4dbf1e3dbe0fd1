// The root of the view tree, and the way to bring the whole toolkit up and down.
#pragma once

#include "platform/base.h"
#include "platform/efi/graphics.h"
#include "platform/protocols/pointer_device.h"
#include "toolkit/core/view/view_delegate.h"

namespace toolkit {

class CPointerIcon;
class CTooltip;

// The delegate of the content view, under which every window goes. That view, the tooltip and the
// pointer icon are the children of the root view, so only windows can be hit.
class CDesktop final : public CViewDelegate {
 public:
  explicit CDesktop(CView& root);

  CView& root_view() const { return *view().GetParent(); }
  CView& content_view() const { return view(); }
  CTooltip& tooltip() const { return tooltip_; }
  CPointerIcon& pointer_icon() const { return pointer_icon_; }
  int width() const { return root_view().GetWidth(); }
  int height() const { return root_view().GetHeight(); }

 private:
  CTooltip& tooltip_;
  CPointerIcon& pointer_icon_;
};

// Brings the toolkit up on the output's current mode: the frame buffer and the screen's scale, the
// pointer device object, the fonts, the desktop, the compositor and the pointer dispatcher. The
// caller has started the pointer device and loaded the GUI's image set. CApplication::Run follows.
Status OpenDesktop(efi::GraphicsOutputProtocol& output, PointerDeviceProtocol& pointer);

// Frees every view, clears the screen, stops the input panel and releases the fonts. The desktop
// can be opened again afterwards.
void CloseDesktop();

bool IsDesktopOpen();
// Only while the desktop is open.
CDesktop& GetDesktop();

}  // namespace toolkit
