#include "frontend/dialogs/boot_menu.h"

#include "engine/strings/hii_strings.h"
#include "frontend/boot_from_setup.h"
#include "frontend/dialogs/message_box.h"
#include "frontend/elements/window.h"
#include "platform/debug.h"
#include "post/boot/boot_now.h"
#include "resources/string_id.h"
#include "resources/styles/language_popup.h"

namespace frontend {
namespace {

namespace boot_menu = style::boot_menu;

struct BootMenu {
  Window window{Window::Kind::Overlay};
  std::vector<size_t> entries;  // The boot-now entries that the list shows, in order.
};

BootMenu& Menu() {
  // The menu's own state, made on first use and reached only through this function.
  static BootMenu menu;
  return menu;
}

std::vector<String> ListBootableEntries() {
  std::vector<size_t>& entries = Menu().entries;
  entries.clear();
  std::vector<String> names;
  for (size_t entry = 0; entry < post::CountBootNowEntries(); ++entry) {
    if (post::IsBootNowEntryDisabled(entry)) continue;
    entries.push_back(entry);
    names.push_back(post::GetBootNowEntryName(entry).value_or(String{}));
  }
  return names;
}

void BootListEntry(size_t index) {
  if (index >= Menu().entries.size()) return;
  const size_t entry = Menu().entries[index];
  ReportIfFailed(BootFromSetup([entry] { return post::BootBootNowEntry(entry); }),
                 "Boot from the boot menu");
}

}  // namespace

void OpenBootMenu() {
  if (post::CountBootNowEntries() == 0) {
    // Never fails, and an Ok box has no answer to read.
    (void)ShowMessageBoxTexts(engine::GetHiiString(StringId::BootMenu).c_str(),
                              engine::GetHiiString(StringId::NoBootableDevice).c_str(),
                              MessageBoxType::Ok, nullptr);
    return;
  }
  // clang-format off
  Menu().window.Build(Popup(style::kFullScreen, {.on_escape = ClosePopup}, {
      Image(style::kVeil),
      Image(boot_menu::kBand),
      Image(boot_menu::kBandRule),
      Label(boot_menu::kTitle, StringId::BootMenu),
      Image(boot_menu::kRule),
      OptionList(boot_menu::kList, {.entries = ListBootableEntries, .on_choose = BootListEntry}),
      Button(boot_menu::kCancel, StringId::Cancel, ClosePopup),
  }));
  // clang-format on
  ShowWindow(Menu().window, Menu().window.FindNodeByKey(boot_menu::kList));
}

void ClosePopup() {
  if (Windows().return_window) ShowWindow(*Windows().return_window);
}

}  // namespace frontend
