// Started by the board after the setup driver: reports on the debug port what the driver has left
// in the handle database, one "probe: NAME VALUE" line each.

#include "platform/debug.h"
#include "platform/efi/hii.h"
#include "platform/protocol.h"
#include "platform/protocols/post_manager.h"
#include "platform/protocols/setup_status.h"

namespace {

// The package list in which the setup driver ships its strings.
constexpr Guid kEngineStringsGuid{"5C1F3A60-8E47-4B9D-A2C4-71D0E6B3F918"};

size_t CountPackageLists(const Guid& guid) {
  auto* database = LocateProtocol<efi::HiiDatabaseProtocol>();
  if (!database) return 0;
  size_t size = 0;
  database->ListPackageLists(database, efi::HiiPackageType::All, nullptr, &size, nullptr);
  std::vector<efi::HiiHandle> handles(size / sizeof(efi::HiiHandle));
  if (Failed(database->ListPackageLists(database, efi::HiiPackageType::All, nullptr, &size,
                                        handles.data())))
    return 0;

  size_t count = 0;
  for (efi::HiiHandle handle : handles) {
    size_t length = 0;
    database->ExportPackageLists(database, handle, &length, nullptr);
    ByteVector list(length);
    if (length < sizeof(Guid) ||
        Failed(database->ExportPackageLists(database, handle, &length, list.data())))
      continue;
    if (std::equal(list.begin(), list.begin() + sizeof(Guid), AsBytes(guid).begin())) ++count;
  }
  return count;
}

// The handle that carries the post manager must also carry the form browser and the logo notice.
bool SharesPostManagerHandle(const Guid& guid) {
  const auto handles = LocateHandles<PostManagerProtocol>();
  return handles.size() == 1 && HasProtocol(handles.front(), guid);
}

}  // namespace

Status EfiMain(efi::Handle, efi::SystemTable*) {
  DebugPrint("probe: post-managers %d", LocateHandles<PostManagerProtocol>().size());
  DebugPrint("probe: form-browsers %d", LocateHandles<efi::FormBrowser2Protocol>().size());
  DebugPrint("probe: browser-is-ours %d",
             SharesPostManagerHandle(efi::FormBrowser2Protocol::kGuid));
  DebugPrint("probe: logo-notice-is-ours %d",
             SharesPostManagerHandle(LogoInvalidateProtocol::kGuid));
  DebugPrint("probe: setup-status %d", LocateHandles<SetupStatusProtocol>().size());
  DebugPrint("probe: engine-strings %d", CountPackageLists(kEngineStringsGuid));
  return Status::Success;
}
