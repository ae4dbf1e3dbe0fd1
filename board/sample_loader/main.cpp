// Stands in for an operating system: says which boot option started it and waits for a key.

#include <cstring>
#include <numeric>

#include "platform/debug.h"
#include "platform/efi/acpi.h"
#include "platform/efi/console.h"
#include "platform/firmware.h"
#include "platform/text.h"
#include "platform/variable.h"

namespace {

constexpr uint64_t kBootToFirmwareUi = 1;

void Print(const String& text) {
  // A sample that cannot print has no other way to say so.
  (void)SystemTable().con_out->OutputString(SystemTable().con_out, text.c_str());
}

efi::InputKey WaitForKey() {
  efi::SimpleTextInputProtocol* in = SystemTable().con_in;
  efi::InputKey key;
  size_t index = 0;
  while (Failed(in->ReadKeyStroke(in, &key)))
    (void)BootServices().WaitForEvent(1, &in->wait_for_key, &index);  // The read above decides.
  return key;
}

// The part of the ACPI 2.0 root pointer that leads to the extended system table.
struct [[gnu::packed]] RootPointer {
  char signature[8];
  uint8_t checksum;
  char oem_id[6];
  uint8_t revision;
  uint32_t root_table;
  uint32_t length;
  uint64_t extended_root_table;
};
static_assert(sizeof(RootPointer) == 32);

const efi::AcpiTableHeader* FindAcpiTable(std::string_view signature) {
  const RootPointer* root = nullptr;
  for (size_t i = 0; i < SystemTable().number_of_table_entries; ++i) {
    const efi::ConfigurationTable& entry = SystemTable().configuration_table[i];
    if (entry.vendor_guid == efi::kAcpi20TableGuid)
      root = static_cast<const RootPointer*>(entry.vendor_table);
  }
  if (!root || !root->extended_root_table) return nullptr;

  const auto* tables = reinterpret_cast<const efi::AcpiTableHeader*>(root->extended_root_table);
  const size_t count = (tables->length - sizeof(efi::AcpiTableHeader)) / sizeof(uint64_t);
  const auto* entries = reinterpret_cast<const uint8_t*>(tables + 1);
  for (size_t i = 0; i < count; ++i) {
    uint64_t address;
    std::memcpy(&address, entries + i * sizeof address, sizeof address);
    const auto* table = reinterpret_cast<const efi::AcpiTableHeader*>(address);
    if (std::string_view{table->signature, 4} == signature) return table;
  }
  return nullptr;
}

// What an operating system would find of the boot logo.
void ReportBootLogoTable() {
  const auto* table = reinterpret_cast<const efi::BootLogoTable*>(FindAcpiTable("BGRT"));
  if (!table) return DebugPrint("loader: no boot-logo table");
  const auto* bytes = reinterpret_cast<const uint8_t*>(table);
  const uint8_t sum = std::accumulate(bytes, bytes + table->header.length, uint8_t{0});
  const std::string_view image{reinterpret_cast<const char*>(table->image_address), 2};
  DebugPrint("loader: boot-logo table of %d bytes, checksum %a, displayed %d, image %a",
             table->header.length, sum == 0 ? "right" : "wrong", table->displayed & 1, image);
}

void Restart() { RuntimeServices().ResetSystem(efi::ResetType::Warm, Status::Success, 0, nullptr); }

}  // namespace

Status EfiMain(efi::Handle, efi::SystemTable* system_table) {
  const auto current = GetVariableAs<uint16_t>(u"BootCurrent", efi::kGlobalVariableGuid);
  const String option = current ? Format(u"Boot%04X", *current) : u"no option";

  // None of these can fail in a way that keeps the sample from going on.
  (void)BootServices().SetWatchdogTimer(0, 0, 0, nullptr);
  (void)system_table->con_in->Reset(system_table->con_in, false);
  (void)system_table->con_out->ClearScreen(system_table->con_out);
  Print(Format(u"Sample loader, started by %s\r\n\r\n", option));
  Print(u"  S    Restart into setup\r\n  R    Restart\r\n  Esc  Return to the firmware\r\n");
  DebugPrint("loader: started by %s", option);
  ReportBootLogoTable();

  for (;;) {
    const efi::InputKey key = WaitForKey();
    if (key.scan_code == efi::ScanCode::Escape) return Status::Aborted;
    if (ToLower(key.character) == u's') {
      ReportIfFailed(SetVariable(u"OsIndications", efi::kGlobalVariableGuid, kVariableStored,
                                 AsBytes(kBootToFirmwareUi)),
                     "loader: setup not asked for");
      Restart();
    }
    if (ToLower(key.character) == u'r') Restart();
  }
}
