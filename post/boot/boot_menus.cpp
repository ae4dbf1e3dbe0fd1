#include "post/boot/boot_menus.h"

#include <algorithm>

#include "engine/hooks.h"
#include "engine/strings/hii_strings.h"
#include "platform/protocol.h"
#include "platform/protocols/post_manager.h"
#include "post/boot/boot_now.h"
#include "post/flow/boot_flows.h"
#include "post/input/key_reader.h"
#include "post/screen/graphics_modes.h"
#include "post/text/console.h"
#include "post/text/drawing.h"
#include "post/text/screen_layout.h"
#include "post/text/text_layout.h"
#include "resources/string_id.h"

namespace post {
namespace {

constexpr CellRect kTitleBox{17, 7, 35, 3};
constexpr int kTitleColumn = 30;
constexpr int kNameColumn = 20;
constexpr int kNameColumns = 28;
constexpr int kMarkColumn = 50;
constexpr int kMaxVisibleEntries = 8;

void DrawBbsMenu(int first, int selected) {
  const auto& names = BootNow().names;
  const int count = static_cast<int>(names.size());
  const int visible = std::min(count, kMaxVisibleEntries);
  const CellRect list{kTitleBox.column, kTitleBox.bottom() - 1, kTitleBox.width, visible + 2};

  DrawShadowBox(kTitleBox, kNormalAttribute, /*framed=*/true, /*shadowed=*/false);
  DrawText(kTitleColumn, kTitleBox.row + 1, u"BBS MENU", kHighlightAttribute);
  DrawShadowBox(list, kNormalAttribute, /*framed=*/true, /*shadowed=*/false);
  DrawSeparator(list.column, list.row, list.width);
  for (int entry = first; entry < first + visible; ++entry) {
    DrawText(kNameColumn, list.row + 1 + entry - first,
             Abbreviate(names[entry].value_or(u""), kNameColumns),
             entry == selected ? kHighlightAttribute : kNormalAttribute);
  }
  if (first > 0) PutGlyph(glyph::kUp, kMarkColumn, list.row + 1);
  if (first + visible < count) PutGlyph(glyph::kDown, kMarkColumn, list.bottom() - 1);
  MarkRowsDirty(kTitleBox.row, list.bottom());
  FlushScreen();
}

}  // namespace

void ShowBbsMenu() {
  if (!HasConsole()) return;
  SetScreenMode(ScreenMode::Text);
  SelectTextMode();
  ClearGraphicsScreen();
  ClearScreenAndConsole();

  const int last = static_cast<int>(BootNow().names.size()) - 1;
  int selected = 0;
  for (int first = 0;; first = std::clamp(first, selected - kMaxVisibleEntries + 1, selected)) {
    DrawBbsMenu(first, selected);
    ResetConsoleInput();
    const KeyRecord key = WaitForKey();
    if (key.scan_code == ScanCode::Escape) {
      BootNow().selection = 0;
      return engine::CallHook(engine::HookBeforeBoot);
    }
    if (key.character == u'\r') break;
    if (key.scan_code == ScanCode::Up && selected > 0) --selected;
    if (key.scan_code == ScanCode::Down && selected < last) ++selected;
  }
  BootNow().selection = static_cast<uint16_t>(selected);
}

Status ShowBootNowMenu() {
  auto* post_manager = LocateProtocol<PostManagerProtocol>();
  if (!post_manager) return Status::NotFound;
  ClearScreenAndConsole();
  SelectScreenLayout();

  const efi::HiiHandle strings = engine::EngineHiiHandle();
  std::vector<PopupMenuItem> items;
  for (const std::optional<String>& name : BootNow().names) {
    const bool offered = name && !IsBootNowEntryDisabled(items.size());
    items.push_back(
        {offered ? engine::AddStringInAllLanguages(strings, *name) : PopupMenuItem::kDisabledMark});
  }
  items.push_back({StringId::EnterSetup});

  BootNow().selection = 0;
  uint16_t choice = 0;
  const Status status =
      post_manager->ShowPopupMenu(strings, StringId::SelectBootDevice, StringId::BootMenuLegend,
                                  items.data(), static_cast<uint16_t>(items.size()), &choice);
  if (status == Status::Aborted) engine::CallHook(engine::HookBeforeBoot);
  if (Succeeded(status) && choice < BootNow().names.size()) {
    BootNow().selection = choice;
  } else if (Succeeded(status)) {
    engine::State().enter_setup = true;
  }
  ResetBootFlow();
  return status;
}

}  // namespace post
