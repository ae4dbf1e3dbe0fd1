// Started by the board after the setup driver: reports on the debug port what the driver has left
// in the handle database, one "probe: NAME VALUE" line each.

#include "platform/debug.h"
#include "platform/protocol.h"
#include "platform/protocols/post_manager.h"
#include "platform/protocols/setup_status.h"
#include "tests/vm/drivers/package_lists.h"

namespace {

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
  DebugPrint("probe: engine-strings %d", PackageListsOf(kEngineStringsGuid).size());
  return Status::Success;
}
