#include "post/flow/post_keys.h"

#include "engine/hooks.h"
#include "engine/strings/hii_strings.h"
#include "platform/debug.h"
#include "platform/firmware.h"
#include "post/boot/hot_keys.h"
#include "post/input/key_map.h"
#include "post/input/key_reader.h"
#include "post/post_manager.h"
#include "post/screen/boot_logo_table.h"
#include "post/screen/post_screen.h"
#include "resources/string_id.h"

namespace post {
namespace {

using engine::State;

// What the keys of this boot have asked for, reached only in this file.
struct PostKeyState {
  std::optional<uint16_t> hot_key_option;
  bool boot_menu_announced = false;
} post_keys;

bool IsSetupKey(const KeyRecord& key) {
  return KeyMatches(key, {ScanCode::Delete}) || KeyMatches(key, {ScanCode::F2}) ||
         KeyMatches(key, {.character = u'.'});
}

void ChooseBootMenu() {
  if (!std::exchange(post_keys.boot_menu_announced, true)) {
    ReportIfFailed(
        PostManager().PrintPostMessage(engine::GetHiiString(StringId::EnteringBootMenu).c_str()),
        "Boot menu notice not shown");
  }
  State().boot_flow = BootFlow::BootMenu;
}

bool MatchPlatformHotKey(const KeyRecord& key) {
  for (const PlatformKeyCheck check : PlatformKeyCheckList()) {
    if (const BootFlowRow::Callback callback = check(key)) {
      FindBootFlowRow(BootFlow::PlatformKey)->callback = callback;
      return true;
    }
  }
  return false;
}

void ShowTextScreen() {
  Flow().quiet_boot = false;
  HideLogo();
  engine::CallHook(engine::HookLeaveQuietBoot);
  DrawPostScreen();
}

}  // namespace

void CheckPostHotKeys() {
  if (!SystemTable().con_in || HasPostKeyChosen()) return;
  while (const std::optional<KeyRecord> key = ReadKey()) HandlePostKey(*key);
}

void HandlePostKey(const KeyRecord& key) {
  if (IsSetupKey(key)) {
    State().enter_setup = true;
  } else if (KeyMatches(key, {ScanCode::F8})) {
    ChooseBootMenu();
  } else if (const std::optional<uint16_t> option = FindHotKeyOption(key)) {
    State().boot_flow = BootFlow::HotKey;
    post_keys.hot_key_option = option;
  } else if (MatchPlatformHotKey(key)) {
    State().boot_flow = BootFlow::PlatformKey;
  } else if (key.character == u'\t' && key.scan_code == ScanCode::None && Flow().quiet_boot) {
    ShowTextScreen();
  }
}

bool HasPostKeyChosen() { return State().enter_setup || State().boot_flow != BootFlow::Normal; }

void CallPostKeyCheckHook() { engine::CallHook(engine::HookPostKeyCheck, CheckPostHotKeys); }

void OnKeyCheckTimer(efi::EventHandle, void*) { CallPostKeyCheckHook(); }

std::optional<uint16_t> HotKeyBootOption() { return post_keys.hot_key_option; }

std::vector<PlatformKeyCheck>& PlatformKeyCheckList() {
  // The board's key checks, made on first use and reached only through this function.
  static std::vector<PlatformKeyCheck> checks;
  return checks;
}

}  // namespace post
