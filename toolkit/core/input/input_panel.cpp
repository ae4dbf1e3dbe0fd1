/*
 * Keeps one Host record for the on-screen keyboard: the service, its window, and the pointer and
 * display protocols that the service is given. InitInputPanel sets these up, and the functions
 * that show the panel go through it. The service's drawing arrives in InputPanelBlt, which turns
 * screen positions into panel positions and passes the pixels to the window. Its pointer reads
 * arrive in GetFilteredPosition and GetFilteredState. Two flags tell a panel that was toggled on
 * from one that was shown for a field.
 */
#include "toolkit/core/input/input_panel.h"

#include <algorithm>

#include "platform/debug.h"
#include "platform/protocol.h"
#include "toolkit/core/desktop.h"
#include "toolkit/core/loop/application.h"
#include "toolkit/core/view/frame_buffer.h"
#include "toolkit/core/view/pointer_icon.h"
#include "toolkit/upcalls.h"

namespace toolkit {
namespace {

constexpr uint32_t kTopLeftAnchor = 0;

struct Host {
  InputPanelProtocol* service = nullptr;
  // The window lives as long as its view.
  InputPanelWindow* window = nullptr;
  // Doubles as the sign that `window` may still be used: it turns null when the view goes.
  WeakRef<CView> window_view;
  bool shown_by_toggle = false;
  bool shown_by_focus = false;

  PointerDeviceProtocol* real_pointer = nullptr;
  // The service is given the addresses of these two, so they live here and not on a stack.
  PointerDeviceProtocol lent_pointer{};
  efi::GraphicsOutputProtocol lent_display{};
};

// The one on-screen keyboard, reached only through this file's functions.
Host host;

// The service's numbers are cut off far outside any screen, so that sums of them cannot overflow.
int ToCoordinate(uint64_t value) {
  // The limit is 16777216. An origin and a width that both reach it add up to 33554432, which an
  // int holds easily.
  constexpr uint64_t kFarOutside = 1 << 24;
  return static_cast<int>(std::min<uint64_t>(value, kFarOutside));
}

// The panel's edges do not count as part of it.
bool PanelTakesPointer(int x, int y) {
  if (!IsInputPanelActive()) return false;
  // While the window is dragged the pointer belongs to the toolkit, so that the drag does not
  // press keys as well.
  if (const InputPanelWindow* window = GetInputPanelWindow(); window && window->IsPressed()) {
    return false;
  }
  const gfx::IntRect panel = GetInputPanelBounds();
  // With edges at 100 and 300, x counts from 101 to 299. An empty panel takes no point at all.
  return x > panel.left && x < panel.right && y > panel.top && y < panel.bottom;
}

Status GetFilteredPosition(PointerDeviceProtocol* /*self*/, int32_t* x, int32_t* y, int32_t* z) {
  if (!host.service) return Status::Success;
  if (!host.service->active) return Status::Unsupported;
  // The real protocol is passed as its own first argument, not the lent copy, because a driver may
  // find its data by that address.
  TRY(host.real_pointer->GetPosition(host.real_pointer, x, y, z));
  if (PanelTakesPointer(*x, *y)) return Status::Success;
  *x = *y = *z = 0;
  return Status::NotReady;
}

Status GetFilteredState(PointerDeviceProtocol* self, PointerState* state) {
  if (!host.service) return Status::Success;
  int32_t x = 0, y = 0, z = 0;
  const Status position = GetFilteredPosition(self, &x, &y, &z);
  // Away from the panel the service sees no button down, even if one is held elsewhere on the
  // screen.
  if (position == Status::NotReady) *state = PointerState::None;
  return Failed(position) ? position : host.real_pointer->GetState(host.real_pointer, state);
}

// A block transfer's buffer, and where it lies in the panel's image.
struct Transfer {
  gfx::Pixel* pixels;
  size_t row_length;
  // Relative to the panel's corner, so it can start below zero: a transfer at x 90 on a panel at
  // 100 has left -10.
  gfx::IntRect area;

  // Calls copy(buffer pixels, image x, image y, count) for each row that lies inside `image`.
  template <typename Copy>
  void ForEachRow(const gfx::Bitmap& image, Copy copy) const {
    const gfx::IntRect common = area.Intersection(image.bounds());
    for (int y = common.top; y < common.bottom; ++y) {
      // Skips the clipped part of the buffer. With area.left at -10 and common.left at 0, each row
      // starts 10 pixels in.
      gfx::Pixel* row = pixels + (y - area.top) * row_length + (common.left - area.left);
      copy(row, common.left, y, common.width());
    }
  }
};

void ReadPanel(InputPanelWindow& window, const Transfer& transfer) {
  const gfx::Bitmap* image = window.GetImageView().GetImage();
  if (!image || !transfer.pixels) return;
  transfer.ForEachRow(*image, [&](gfx::Pixel* buffer, int x, int y, int count) {
    std::copy_n(image->Row(y) + x, count, buffer);
  });
}

// Draws a partial transfer, such as one key, into a copy of the panel's image, because UpdatePanel
// takes the pixels of the whole panel.
Status PatchPanel(InputPanelWindow& window, const Transfer& transfer, const gfx::IntRect& panel) {
  const gfx::Bitmap* image = window.GetImageView().GetImage();
  if (!image) return Status::Success;

  gfx::Bitmap patched = TRY(gfx::Bitmap::Create(panel.width(), panel.height()));
  // The old pixels can be copied in one run only when both images have the same size, since
  // otherwise their rows would not line up.
  if (image->bounds() == patched.bounds()) {
    std::copy_n(image->pixels().data(), image->pixels().size(), patched.pixels().data());
  } else {
    upcall::RefreshFirstEditBox();
  }
  transfer.ForEachRow(patched, [&](const gfx::Pixel* buffer, int x, int y, int count) {
    std::copy_n(buffer, count, patched.Row(y) + x);
  });
  window.UpdatePanel(/*fetch=*/false, ElementBytes(patched.pixels()));
  return Status::Success;
}

Status WritePanel(InputPanelWindow& window, const Transfer& transfer, const gfx::IntRect& panel) {
  // A transfer without a buffer is the service's way to take the panel off the screen; one with a
  // buffer brings it back.
  const bool shown = transfer.pixels != nullptr;
  if (host.window_view->IsVisible() != shown) host.window_view->SetVisible(shown);
  if (!shown) return Status::Success;

  if (transfer.area.width() != panel.width() || transfer.area.height() != panel.height()) {
    return PatchPanel(window, transfer, panel);
  }
  // The transfer is as wide as the panel, so its rows follow each other without gaps: 600 by 200
  // is one run of 120000 pixels.
  const std::span whole{transfer.pixels, transfer.row_length * panel.height()};
  window.UpdatePanel(/*fetch=*/false, ElementBytes(whole));
  return Status::Success;
}

// The service's rows are always `width` pixels apart, whatever row length it names.
Status InputPanelBlt(efi::GraphicsOutputProtocol* /*self*/, efi::BltPixel* buffer,
                     efi::BltOperation operation, size_t source_x, size_t source_y,
                     size_t destination_x, size_t destination_y, size_t width, size_t height,
                     size_t /*row_bytes*/) {
  InputPanelWindow* window = GetInputPanelWindow();
  // Also the answer to anything drawn during Start on the first run, when the window has not been
  // created yet.
  if (!window) return Status::NotFound;

  const gfx::IntRect panel = GetInputPanelBounds();
  const auto transfer_at = [&](size_t x, size_t y) {
    return Transfer{
        reinterpret_cast<gfx::Pixel*>(buffer), width,
        gfx::IntRect::FromXywh(ToCoordinate(x) - panel.left, ToCoordinate(y) - panel.top,
                               ToCoordinate(width), ToCoordinate(height))};
  };
  if (operation == efi::BltOperation::BufferToVideo) {
    return WritePanel(*window, transfer_at(destination_x, destination_y), panel);
  }
  if (operation == efi::BltOperation::VideoToBuffer) {
    ReadPanel(*window, transfer_at(source_x, source_y));
  }
  // Fills and copies within the screen are accepted without doing anything.
  return Status::Success;
}

void LendPointerAndDisplay() {
  host.real_pointer = &GetApplication().pointer_device()->protocol();
  // Functions that are not replaced below, such as Update, stay those of the real device.
  host.lent_pointer = *host.real_pointer;
  host.lent_pointer.GetPosition = GetFilteredPosition;
  host.lent_pointer.GetState = GetFilteredState;
  ReportIfFailed(host.service->LendPointer(host.service, &host.lent_pointer), "Pointer not lent");

  // Mode calls and the mode record are the real output's, so the service sees the true screen;
  // only Blt is diverted. The lambdas capture nothing, as plain function pointers require, and
  // look up the output at each call.
  host.lent_display = {
      .QueryMode =
          [](efi::GraphicsOutputProtocol*, uint32_t mode, size_t* size,
             efi::GraphicsModeInformation** info) {
            efi::GraphicsOutputProtocol* real = GetFrameBuffer().output();
            return real->QueryMode(real, mode, size, info);
          },
      .SetMode =
          [](efi::GraphicsOutputProtocol*, uint32_t mode) {
            efi::GraphicsOutputProtocol* real = GetFrameBuffer().output();
            return real->SetMode(real, mode);
          },
      .Blt = InputPanelBlt,
      .mode = GetFrameBuffer().output()->mode,
  };
  ReportIfFailed(host.service->LendDisplay(host.service, &host.lent_display, true),
                 "Display not lent");
}

void ShowPanel() {
  InputPanelWindow* window = GetInputPanelWindow();
  if (!window) return;
  ReportIfFailed(host.service->Show(host.service), "Input panel not shown");
  host.window_view->SetVisible(true);
  window->UpdatePanel(/*fetch=*/true, {});
  host.window_view->BringToFront();
}

void HidePanel() {
  ReportIfFailed(host.service->Hide(host.service), "Input panel not hidden");
  // Only moves the window behind the others. Its visibility changes in WritePanel, when the
  // service transfers a null buffer.
  if (host.window_view) host.window_view->SendToBack();
}

}  // namespace

Status InitInputPanel() {
  if (host.service) return Status::Success;
  if (!IsDesktopOpen()) return Status::NotStarted;
  host.service = LocateProtocol<InputPanelProtocol>();
  if (!host.service) return Status::NotFound;

  // Lent before Start, so that the service already has the toolkit's display when it begins.
  LendPointerAndDisplay();
  ReportIfFailed(host.service->Start(host.service), "Input panel not started");
  // StopInputPanel leaves the window in the view tree, so a later start finds it here and uses it
  // again.
  if (GetInputPanelWindow()) return Status::Success;

  host.window = upcall::CreateInputPanelWindow(GetDesktop().content_view());
  if (!host.window) {
    // Clears host.service as well, so that the next call tries everything again instead of
    // returning early.
    StopInputPanel();
    return Status::NotFound;
  }
  host.window_view = &host.window->GetWindowView();
  GetDesktop().pointer_icon().view().BringToFront();
  return Status::Success;
}

void StopInputPanel() {
  if (!host.service) return;
  // A failed step is reported and the next one still runs. host.service is cleared last because
  // each of these calls needs it.
  ReportIfFailed(host.service->Hide(host.service), "Input panel not hidden");
  ReportIfFailed(host.service->Stop(host.service), "Input panel not stopped");
  ReportIfFailed(host.service->LendDisplay(host.service, nullptr, false), "Display not taken back");
  host.service = nullptr;
  host.shown_by_toggle = host.shown_by_focus = false;
}

Status ShowInputPanel(InputPanelKind kind) {
  TRY(InitInputPanel());
  if (kind != InputPanelKind::Other) {
    // Hexadecimal fields get the text layout, as text fields do. Other leaves the mode as it was.
    const bool decimal = kind == InputPanelKind::Decimal;
    ReportIfFailed(host.service->SetMode(host.service,
                                         decimal ? InputPanelMode::Decimal : InputPanelMode::Text),
                   "Input panel mode not set");
  }

  if (host.shown_by_toggle) {
    if (host.window_view) host.window_view->BringToFront();
  } else if (!host.service->active) {
    ShowPanel();
  }
  // After a toggle this is false, so HideInputPanel leaves the panel up when the field loses the
  // focus.
  host.shown_by_focus = !host.shown_by_toggle;
  return Status::Success;
}

void HideInputPanel() {
  if (!host.service) return;
  // The flag is cleared as it is read, so a second loss of focus does not hide the panel again.
  if (std::exchange(host.shown_by_focus, false)) HidePanel();
  ReportIfFailed(host.service->SetMode(host.service, InputPanelMode::Hidden),
                 "Input panel mode not set");
}

Status ToggleInputPanel() {
  TRY(InitInputPanel());
  // Goes by the service's state and not by the flag: the first toggle closes a panel that a field
  // had opened.
  host.shown_by_toggle = !host.service->active;
  if (host.shown_by_toggle) {
    ShowPanel();
  } else {
    HidePanel();
  }
  return Status::Success;
}

bool IsInputPanelShownByToggle() { return host.shown_by_toggle; }

bool IsInputPanelActive() { return host.service && host.service->active; }

bool IsOverInputPanel(int x, int y) {
  if (!host.service) return false;
  // The pointer device reads the buttons only when this is false, which it also is during a drag,
  // so the toolkit sees the release.
  const bool over = PanelTakesPointer(x, y);
  // Asked at every pointer read, so a refusal is asked again at the next one.
  (void)host.service->LendPointer(host.service, over ? &host.lent_pointer : nullptr);
  return over;
}

InputPanelProtocol* GetInputPanelService() { return host.service; }

// After the view is gone the raw pointer would dangle, so null is given instead.
InputPanelWindow* GetInputPanelWindow() { return host.window_view ? host.window : nullptr; }

gfx::IntRect GetInputPanelBounds() {
  if (!host.service) return {};
  // GetOrigin fills in the vertical position before the horizontal one, hence y ahead of x in the
  // call.
  uint32_t x = 0, y = 0, width = 0, height = 0;
  // A panel that cannot say where it is covers nothing.
  if (Failed(host.service->GetOrigin(host.service, kTopLeftAnchor, &y, &x)) ||
      Failed(host.service->GetSize(host.service, &width, &height))) {
    return {};
  }
  return gfx::IntRect::FromXywh(ToCoordinate(x), ToCoordinate(y), ToCoordinate(width),
                                ToCoordinate(height));
}

}  // namespace toolkit
