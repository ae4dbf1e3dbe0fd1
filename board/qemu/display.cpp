#include "board/qemu/display.h"

#include "platform/efi/console.h"
#include "platform/efi/device_path.h"
#include "platform/efi/graphics.h"
#include "platform/firmware.h"
#include "platform/pool.h"
#include "platform/protocol.h"

namespace board {
namespace {

using Display = efi::GraphicsOutputProtocol;

constexpr uint32_t kWidth = 1024;
constexpr uint32_t kHeight = 768;
constexpr size_t kColumns = 100;
constexpr size_t kRows = 31;

Status SelectResolution(Display* display) {
  for (uint32_t mode = 0; mode < display->mode->max_mode; ++mode) {
    size_t size = 0;
    efi::GraphicsModeInformation* raw = nullptr;
    TRY(display->QueryMode(display, mode, &size, &raw));
    const PoolPtr<efi::GraphicsModeInformation> info{raw};
    if (info->horizontal_resolution == kWidth && info->vertical_resolution == kHeight)
      return display->SetMode(display, mode);
  }
  return Status::Unsupported;
}

// The text console settles on a resolution as it starts: its own favourite when the display
// offers that, else the current one. So it is restarted while the display offers nothing else.
Status RestartTextConsole(efi::Handle handle, Display* display) {
  static const auto query_mode = display->QueryMode;
  const ScopedValue only_current_mode{
      display->QueryMode, [](Display* self, uint32_t mode, size_t* size, auto** info) {
        return mode == self->mode->mode ? query_mode(self, mode, size, info) : Status::Unsupported;
      }};
  return BootServices().ConnectController(handle, nullptr, nullptr, true);
}

Status SelectTextMode(efi::SimpleTextOutputProtocol* out) {
  for (int32_t mode = 0; mode < out->mode->max_mode; ++mode) {
    size_t columns = 0;
    size_t rows = 0;
    if (Failed(out->QueryMode(out, mode, &columns, &rows))) continue;
    if (columns == kColumns && rows == kRows) return out->SetMode(out, mode);
  }
  return Status::Unsupported;
}

}  // namespace

Status SetUpDisplay() {
  for (const efi::Handle handle : LocateHandles<Display>()) {
    if (!HasProtocol(handle, efi::DevicePathProtocol::kGuid)) continue;
    auto* display = HandleProtocol<Display>(handle);
    TRY(BootServices().DisconnectController(handle, nullptr, nullptr));
    TRY(SelectResolution(display));
    TRY(RestartTextConsole(handle, display));
  }
  return SelectTextMode(SystemTable().con_out);
}

}  // namespace board
