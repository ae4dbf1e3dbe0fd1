#include "board/console/console_control.h"

#include "board/console/input_lock.h"
#include "platform/debug.h"
#include "platform/efi/console.h"
#include "platform/efi/graphics.h"
#include "platform/event.h"
#include "platform/firmware.h"
#include "platform/protocol.h"
#include "platform/protocols/console_control.h"

namespace board {
namespace {

using TextOutput = efi::SimpleTextOutputProtocol;

struct Screen {
  TextOutput console{};  // the console's own functions
  ScreenMode mode = ScreenMode::Text;
  // The text mode that the console really is in, while it reports one that is still to be set.
  std::optional<int32_t> actual_text_mode;
  // The attribute that the screen was cleared with, while no text has been written since.
  std::optional<int32_t> cleared_with;
  Event ready_to_boot;
} screen;

bool ShowsText() { return screen.mode == ScreenMode::Text; }

Status Reset(TextOutput* self, bool extended) {
  if (!ShowsText()) return Status::Success;
  screen.cleared_with.reset();
  return screen.console.Reset(self, extended);
}

Status OutputString(TextOutput* self, const char16_t* text) {
  if (!ShowsText()) return Status::Success;
  screen.cleared_with.reset();
  return screen.console.OutputString(self, text);
}

Status SetTextMode(TextOutput* self, size_t mode) {
  screen.cleared_with.reset();
  if (ShowsText()) return screen.console.SetMode(self, mode);

  size_t columns = 0;
  size_t rows = 0;
  TRY(self->QueryMode(self, mode, &columns, &rows));
  if (!screen.actual_text_mode) screen.actual_text_mode = self->mode->mode;
  self->mode->mode = static_cast<int32_t>(mode);
  return Status::Success;
}

// With no text to remove the screen is left alone, so a logo drawn on the cleared screen stays.
Status ClearScreen(TextOutput* self) {
  if (!ShowsText() || screen.cleared_with == self->mode->attribute)
    return self->SetCursorPosition(self, 0, 0);
  screen.cleared_with = self->mode->attribute;
  return screen.console.ClearScreen(self);
}

Status EnableCursor(TextOutput* self, bool visible) {
  return screen.console.EnableCursor(self, visible && ShowsText());
}

Status GetMode(ConsoleControlProtocol*, ScreenMode* mode, bool* has_graphics, bool* input_locked) {
  if (!mode) return Status::InvalidParameter;
  *mode = screen.mode;
  if (has_graphics) *has_graphics = IsProtocolInstalled(efi::GraphicsOutputProtocol::kGuid);
  if (input_locked) *input_locked = IsInputLocked();
  return Status::Success;
}

Status SetMode(ConsoleControlProtocol*, ScreenMode mode) {
  if (mode != ScreenMode::Text && mode != ScreenMode::Graphics) return Status::InvalidParameter;
  if (std::exchange(screen.mode, mode) == mode) return Status::Success;

  screen.cleared_with.reset();
  TextOutput* out = SystemTable().con_out;
  if (mode == ScreenMode::Graphics) {
    (void)out->EnableCursor(out, false);  // A console without a cursor has none to hide.
  } else if (const auto actual = std::exchange(screen.actual_text_mode, std::nullopt)) {
    return out->SetMode(out, std::exchange(out->mode->mode, *actual));
  }
  return Status::Success;
}

Status LockStdIn(ConsoleControlProtocol*, const char16_t* password) {
  return password ? LockInput(password) : Status::InvalidParameter;
}

// A loader need not know this protocol; it gets a console that shows what it prints.
void OnReadyToBoot(efi::EventHandle, void*) {
  ReportIfFailed(SetMode(nullptr, ScreenMode::Text), "board: text mode not restored");
  screen.cleared_with.reset();
}

}  // namespace

Status InstallConsoleControl() {
  TextOutput* out = SystemTable().con_out;
  if (!out) return Status::NotFound;
  screen.ready_to_boot = TRY(Event::OnGroup(efi::kReadyToBootGroupGuid, OnReadyToBoot));

  screen.console = *out;
  out->Reset = Reset;
  out->OutputString = OutputString;
  out->SetMode = SetTextMode;
  out->ClearScreen = ClearScreen;
  out->EnableCursor = EnableCursor;

  // Installed, so it must outlive this call.
  static ConsoleControlProtocol protocol{GetMode, SetMode, LockStdIn};
  return InstallProtocol(&protocol);
}

}  // namespace board
