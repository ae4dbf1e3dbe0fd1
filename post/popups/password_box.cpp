#include "post/popups/password_box.h"

#include <algorithm>

#include "engine/hooks.h"
#include "engine/strings/hii_strings.h"
#include "platform/text.h"
#include "post/gui_provider.h"
#include "post/input/key_reader.h"
#include "post/screen/graphics_modes.h"
#include "post/text/console.h"
#include "post/text/drawing.h"
#include "post/text/screen_buffer.h"
#include "post/text/text_layout.h"

namespace post {
namespace {

constexpr int kBoxRows = 5;  // With a title of one row.

void TakeOverScreen() {
  SetScreenMode(ScreenMode::Text);
  const std::optional<TextSize> size = QueryConsoleSize();
  if (!size) {
    AdoptConsoleSize();
  } else if (*size != TextSize{ScreenColumns(), ScreenRows()}) {
    SelectTextMode();
  }
  ClearGraphicsScreen();
  ClearScreenAndConsole();
}

CellRect LineAt(EntryCell cell, size_t width) {
  return {static_cast<int>(cell.column), static_cast<int>(cell.row), static_cast<int>(width), 1};
}

void DrawLine(const CellRect& line, StringView text, uint8_t attribute) {
  FillRectangle(line, attribute);
  DrawText(line.column, line.row, text);
  MarkRowsDirty(line.row, line.row);
}

}  // namespace

EntryCell DrawPasswordBox(StringId title, size_t width) {
  if (GuiProviderProtocol* provider = DelegateToGuiProvider()) {
    EntryCell cell;
    provider->DrawPasswordBox(title, width, &cell.column, &cell.row);
    return cell;
  }
  TakeOverScreen();
  const String title_text = engine::GetHiiString(title);
  const int wanted = std::max(static_cast<int>(width) + 4, TextColumns(title_text) + 6);
  const int box_width = std::min(wanted, ScreenColumns() - 2);
  const int title_rows = (wanted + box_width - 1) / box_width;
  const CellRect box{(ScreenColumns() - box_width - 2) / 2, (ScreenRows() - kBoxRows) / 2,
                     box_width, kBoxRows + title_rows - 1};
  DrawShadowBox(box, kPopupAttribute, /*framed=*/true, /*shadowed=*/false);
  DrawMultiLineText({box.column + 2, box.row, box.width - 3, title_rows}, title_text);
  MarkRowsDirty(box.row, box.bottom());
  FlushScreen();
  return {static_cast<size_t>(box.column + 2), static_cast<size_t>(box.row + title_rows + 1)};
}

void ShowPasswordMessage(size_t width, StringId message, EntryCell cell, bool wait_for_enter) {
  if (GuiProviderProtocol* provider = DelegateToGuiProvider()) {
    return provider->ShowPasswordMessage(width, message, cell.column, cell.row, wait_for_enter);
  }
  const String text = engine::GetHiiString(message);
  const CellRect line = LineAt(cell, std::max<size_t>(width, TextColumns(text)));
  DrawLine(line, text, kPopupAttribute);
  FlushScreen();
  if (!wait_for_enter) return;
  while (WaitForKey().character != u'\r') {
  }
  DrawLine(line, {}, kPopupAttribute);
}

Status ReadMaskedLine(std::span<char16_t> buffer, EntryCell cell) {
  const size_t maximum = buffer.size() - 1;
  std::fill(buffer.begin(), buffer.end(), u'\0');
  if (GuiProviderProtocol* provider = DelegateToGuiProvider()) {
    return provider->ReadMaskedLine(buffer.data(), maximum, cell.column, cell.row);
  }
  const CellRect line = LineAt(cell, maximum);
  const ScopeExit end_entry{[] {
    HideCursor();
    ResetConsoleInput();
  }};
  for (size_t length = 0;;) {
    DrawLine(line, String(length, u'*'), kFieldAttribute);
    FlushScreen();
    ShowCursorAt(line.column + static_cast<int>(std::min(length, maximum - 1)), line.row);

    const KeyRecord key = WaitForKey();
    if (key.character == u'\r') return Status::Success;
    if (key.scan_code == ScanCode::Escape && key.character == 0) {
      std::fill(buffer.begin(), buffer.end(), u'\0');
      return Status::Aborted;
    }
    if (key.character == u'\b' && length > 0) buffer[--length] = u'\0';
    if (IsPrintableAscii(key.character) && length < maximum) buffer[length++] = key.character;
    if (key.IsEmpty()) engine::CallHook(engine::HookMaskedInput);
  }
}

}  // namespace post
