#include "engine/passwords/drive_table.h"

#include <algorithm>
#include <vector>

#include "engine/strings/hii_strings.h"
#include "platform/contains.h"
#include "platform/device_path.h"
#include "platform/efi/storage.h"
#include "platform/format.h"
#include "platform/protocol.h"
#include "platform/secret.h"
#include "platform/text.h"
#include "resources/string_id.h"

namespace engine {
namespace {

using Bus = HddSecurityProtocol::Bus;

struct {
  std::vector<efi::Handle> handles;  // Those that the table was built from.
  std::vector<HddSecurityEntry> entries;
  // The drive-security driver holds the addresses of these two.
  uint16_t count = 0;
  HddSecurityEntry* first = nullptr;
} table;

// A password as drives take it: upper-case ASCII, padded with zeros.
struct AtaPassword {
  explicit AtaPassword(StringView text) {
    std::ranges::transform(text.substr(0, sizeof characters - 1), characters,
                           [](char16_t c) { return static_cast<char>(ToUpper(c)); });
  }
  ~AtaPassword() { Wipe(AsMutableBytes(characters)); }

  char characters[HddSecurityEntry::kPasswordSize] = {};
};

template <class T>
const T* PointerAt(const uint8_t* record, size_t offset) {
  return record ? *reinterpret_cast<const T* const*>(record + offset) : nullptr;
}

const HddModelName* FindModelName(const HddSecurityProtocol& protocol) {
  switch (protocol.bus) {
    case Bus::Ide: return PointerAt<HddModelName>(protocol.device, HddModelName::kInIdeDevice);
    case Bus::Ahci: return PointerAt<HddModelName>(protocol.device, HddModelName::kInAhciDevice);
    case Bus::Other:
      return PointerAt<HddModelName>(
          PointerAt<uint8_t>(protocol.device, HddModelName::kControllerInOtherDevice),
          HddModelName::kInController);
  }
  return nullptr;
}

String ReadModelName(const HddSecurityProtocol& protocol) {
  const HddModelName* model = FindModelName(protocol);
  if (!model || !model->text) return {};
  String name{model->text, std::find(model->text, model->text + HddModelName::kLength, u'\0')};
  name.erase(name.find_last_not_of(u' ') + 1);
  return name;
}

Result<String> DisplayName(efi::Handle handle, Bus bus, const String& model, size_t position) {
  if (bus == Bus::Other) return model;
  if (bus == Bus::Ahci) {
    auto* disk_info = HandleProtocol<efi::DiskInfoProtocol>(handle);
    if (!disk_info) return Status::Unsupported;
    uint32_t port = 0;
    uint32_t device = 0;
    if (Succeeded(disk_info->WhichIde(disk_info, &port, &device)))
      return Format(u"P%d:%s", port, model);
  }
  return Format(u"%s%d:%s", GetHiiString(StringId::DriveWord), position, model);
}

Result<HddSecurityEntry> DescribeDrive(efi::Handle handle, size_t position) {
  auto* protocol = HandleProtocol<HddSecurityProtocol>(handle);
  if (!protocol) return Status::Unsupported;
  protocol->drive_count = &table.count;
  protocol->drive_table = &table.first;
  const DevicePath path = TRY(DevicePath::OfHandle(handle));
  if (!Contains(path.Nodes(), efi::DevicePathKind::Pci, &DevicePathNode::kind))
    return Status::Unsupported;

  const String model = ReadModelName(*protocol);
  const String name = TRY(DisplayName(handle, protocol->bus, model, position));
  HddSecurityEntry entry{};
  entry.protocol = protocol;
  entry.handle = handle;
  entry.strings = EngineHiiHandle();
  entry.model_name = AddStringInAllLanguages(entry.strings, model);
  entry.display_name = AddStringInAllLanguages(entry.strings, name);
  entry.locked = ReadSecurityStatus(entry) & ata_security::kLocked;
  return entry;
}

}  // namespace

std::span<HddSecurityEntry> EnumerateHddSecurityDevices() {
  std::vector<efi::Handle> handles = LocateHandles<HddSecurityProtocol>();
  if (!table.entries.empty() && std::ranges::is_permutation(handles, table.handles))
    return table.entries;

  std::vector<HddSecurityEntry> entries;
  entries.reserve(handles.size());  // Growing would leave passwords behind in freed memory.
  for (efi::Handle handle : handles) {
    const auto known = std::ranges::find(table.entries, handle, &HddSecurityEntry::handle);
    if (known != table.entries.end()) {
      entries.push_back(*known);
    } else if (const auto entry = DescribeDrive(handle, entries.size())) {
      entries.push_back(*entry);
    }
  }
  for (HddSecurityEntry& old : table.entries) Wipe(AsMutableBytes(old.password));

  table.handles = std::move(handles);
  table.entries = std::move(entries);
  table.count = static_cast<uint16_t>(table.entries.size());
  table.first = table.entries.empty() ? nullptr : table.entries.data();
  return table.entries;
}

std::span<HddSecurityEntry> HddSecurityEntries() {
  return table.entries.empty() ? EnumerateHddSecurityDevices() : table.entries;
}

HddSecurityEntry* GetHddSecurityEntry(size_t index) {
  const std::span<HddSecurityEntry> entries = HddSecurityEntries();
  return index < entries.size() ? &entries[index] : nullptr;
}

uint16_t ReadSecurityStatus(const HddSecurityEntry& drive) {
  uint16_t status = 0;
  return Succeeded(drive.protocol->GetStatus(drive.protocol, &status)) ? status : 0;
}

Status UnlockDrive(HddSecurityEntry& drive, DrivePassword which, StringView text) {
  const AtaPassword password{text};
  const bool master = which == DrivePassword::Master;
  if (Failed(drive.protocol->Unlock(drive.protocol, master, password.characters)))
    return Status::AccessDenied;
  std::ranges::copy(password.characters, drive.password);
  drive.locked = false;
  drive.master_unlocked |= master;
  return Status::Success;
}

Status SetOrDisableHddPassword(HddSecurityEntry& drive, DrivePassword which, StringView text) {
  if (ReadSecurityStatus(drive) & ata_security::kLocked) return Status::AccessDenied;
  const bool master = which == DrivePassword::Master;
  if (text.empty()) return drive.protocol->DisablePassword(drive.protocol, master, drive.password);
  return drive.protocol->SetPassword(drive.protocol, master, AtaPassword{text}.characters, 0);
}

}  // namespace engine
