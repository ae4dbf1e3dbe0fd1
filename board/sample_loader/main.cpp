// Stands in for an operating system: says which boot option started it and waits for a key.

#include "platform/debug.h"
#include "platform/efi/console.h"
#include "platform/firmware.h"
#include "platform/text.h"
#include "platform/variable.h"

namespace {

constexpr uint64_t kBootToFirmwareUi = 1;

void Print(const String& text) {
  SystemTable().con_out->OutputString(SystemTable().con_out, text.c_str());
}

efi::InputKey WaitForKey() {
  efi::SimpleTextInputProtocol* in = SystemTable().con_in;
  efi::InputKey key;
  size_t index = 0;
  while (Failed(in->ReadKeyStroke(in, &key)))
    BootServices().WaitForEvent(1, &in->wait_for_key, &index);
  return key;
}

void Restart() { RuntimeServices().ResetSystem(efi::ResetType::Warm, Status::Success, 0, nullptr); }

}  // namespace

Status EfiMain(efi::Handle, efi::SystemTable* system_table) {
  const auto current = GetVariableAs<uint16_t>(u"BootCurrent", efi::kGlobalVariableGuid);
  const String option = current ? Format(u"Boot%04X", *current) : u"no option";

  BootServices().SetWatchdogTimer(0, 0, 0, nullptr);
  system_table->con_in->Reset(system_table->con_in, false);
  system_table->con_out->ClearScreen(system_table->con_out);
  Print(Format(u"Sample loader, started by %s\r\n\r\n", option));
  Print(u"  S    Restart into setup\r\n  R    Restart\r\n  Esc  Return to the firmware\r\n");
  DebugPrint("loader: started by %s", option);

  for (;;) {
    const efi::InputKey key = WaitForKey();
    if (key.scan_code == efi::ScanCode::Escape) return Status::Aborted;
    if (ToLower(key.character) == u's') {
      SetVariable(u"OsIndications", efi::kGlobalVariableGuid, kVariableStored,
                  AsBytes(kBootToFirmwareUi));
      Restart();
    }
    if (ToLower(key.character) == u'r') Restart();
  }
}
