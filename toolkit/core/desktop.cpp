/*
 * Builds the view tree on a graphics output and takes it down again. OpenDesktop attaches the
 * frame buffer, makes a root view of the screen's size and gives the compositor and the pointer
 * dispatcher the views that CDesktop creates under it. desktop_root owns the tree while `desktop`
 * only watches it, so dropping the root is what makes IsDesktopOpen answer false.
 */
#include "toolkit/core/desktop.h"

#include "toolkit/core/assets/gui_fonts.h"
#include "toolkit/core/input/input_panel.h"
#include "toolkit/core/input/pointer_dispatcher.h"
#include "toolkit/core/loop/application.h"
#include "toolkit/core/text/tooltip.h"
#include "toolkit/core/view/compositor.h"
#include "toolkit/core/view/frame_buffer.h"
#include "toolkit/core/view/pointer_icon.h"

namespace toolkit {
namespace {

// The one reference that holds the whole tree.
Ref<CView> desktop_root;
WeakRef<CDesktop> desktop;

}  // namespace

CDesktop::CDesktop(CView& root)
    : CViewDelegate(root),
      tooltip_(Create<CTooltip>(root)),
      pointer_icon_(Create<CPointerIcon>(root)) {
  view().SetHasContent(false);
  view().SetSize(root.GetWidth(), root.GetHeight());
  // The icon starts mid-screen, at 512, 384 on a 1024 by 768 root.
  pointer_icon_.view().SetPosition(root.GetWidth() / 2, root.GetHeight() / 2);
}

Status OpenDesktop(efi::GraphicsOutputProtocol& output, PointerDeviceProtocol& pointer) {
  if (IsDesktopOpen()) return Status::AlreadyStarted;
  GetFrameBuffer().Attach(output);

  const Ref<CView> root = CView::CreateRoot();
  root->SetSize(GuiScreenWidth(), GuiScreenHeight());
  CCompositor& compositor = GetCompositor();
  TRY(compositor.Attach(*root));

  LoadFontFiles();
  desktop_root = root;
  desktop = &Create<CDesktop>(*root);
  compositor.SetTooltipView(desktop->tooltip().GetView());
  compositor.SetPointerView(desktop->pointer_icon().GetView());
  GetPointerDispatcher().SetRoot(&desktop->content_view());
  GetApplication().AttachPointerDevice(pointer);
  return Status::Success;
}

void CloseDesktop() {
  if (!IsDesktopOpen()) return;
  // The lent pointer and display call through to the real devices, so the service is stopped
  // before those are detached below.
  StopInputPanel();
  GetCompositor().Detach();
  desktop_root = nullptr;

  GetApplication().DetachPointerDevice();
  GetFrameBuffer().ClearScreen();
  GetFrameBuffer().Detach();
  ReleaseFontFiles();
}

bool IsDesktopOpen() { return desktop != nullptr; }

CDesktop& GetDesktop() { return *desktop; }

}  // namespace toolkit
