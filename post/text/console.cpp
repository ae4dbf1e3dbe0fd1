#include "post/text/console.h"

#include "platform/debug.h"
#include "platform/efi/console.h"
#include "platform/firmware.h"
#include "platform/protocol.h"
#include "post/text/screen_buffer.h"

namespace post {
namespace {

efi::SimpleTextOutputProtocol* Console() { return SystemTable().con_out; }

std::optional<TextSize> SizeOfMode(int mode) {
  size_t columns = 0;
  size_t rows = 0;
  if (Failed(Console()->QueryMode(Console(), mode, &columns, &rows))) return std::nullopt;
  return TextSize{static_cast<int>(columns), static_cast<int>(rows)};
}

Status SetModeOfSize(TextSize size) {
  for (int mode = 0; mode < Console()->mode->max_mode; ++mode) {
    if (SizeOfMode(mode) == size) return Console()->SetMode(Console(), mode);
  }
  return Status::NotFound;
}

}  // namespace

bool HasConsole() { return Console() != nullptr; }

std::optional<TextSize> QueryConsoleSize() {
  return HasConsole() ? SizeOfMode(Console()->mode->mode) : std::nullopt;
}

void SelectTextMode() {
  if (!HasConsole()) return;
  ReportIfFailed(Console()->Reset(Console(), false), "Console not reset");
  if (Failed(SetModeOfSize({ScreenColumns(), ScreenRows()}))) {
    SetScreenSize(kSmallScreenColumns, kSmallScreenRows);
    ReportIfFailed(Console()->SetMode(Console(), 0), "Text mode not set");
  }
  Screen().flushed.Blank(kNormalAttribute);
}

void AdoptConsoleSize() {
  const TextSize size = QueryConsoleSize().value_or(kFallbackTextSize);
  SetScreenSize(size.columns, size.rows);
}

void ClearConsole(uint8_t attribute) {
  if (!HasConsole()) return;
  HideCursor();
  ReportIfFailed(Console()->SetAttribute(Console(), attribute), "Colours not set");
  ReportIfFailed(Console()->ClearScreen(Console()), "Screen not cleared");
  Screen().flushed.Blank(attribute);
}

void ClearScreenAndConsole() {
  ClearScreenBuffer();
  ClearConsole();
  MarkScreenDirty();
}

void ShowCursorAt(int column, int row) {
  if (!HasConsole()) return;
  ReportIfFailed(Console()->SetCursorPosition(Console(), column, row), "Cursor not placed");
  // A console without a cursor is shown no cursor.
  (void)Console()->EnableCursor(Console(), true);
}

void HideCursor() {
  if (HasConsole()) (void)Console()->EnableCursor(Console(), false);  // As above.
}

CursorScope::CursorScope() : visible_(HasConsole() && Console()->mode->cursor_visible) {}

CursorScope::~CursorScope() {
  if (HasConsole()) (void)Console()->EnableCursor(Console(), visible_);  // As above.
}

bool IsScreenInGraphicsMode() {
  auto* control = LocateProtocol<ConsoleControlProtocol>();
  ScreenMode mode = ScreenMode::Text;
  return control && Succeeded(control->GetMode(control, &mode, nullptr, nullptr)) &&
         mode != ScreenMode::Text;
}

void SetScreenMode(ScreenMode mode) {
  if (auto* control = LocateProtocol<ConsoleControlProtocol>()) {
    ReportIfFailed(control->SetMode(control, mode), "Screen mode not set");
  }
}

}  // namespace post
