#include "board/qemu/devices.h"

#include "board/qemu/ip4_config.h"
#include "platform/debug.h"
#include "platform/efi/storage.h"
#include "platform/firmware.h"
#include "platform/protocol.h"
#include "platform/protocols/guids.h"
#include "platform/variable.h"

namespace board {
namespace {

constexpr Guid kSimpleNetworkProtocolGuid{"A19832B9-AC25-11D3-9A2D-0090273FC14D"};

}  // namespace

void RemoveLaunchVolume() {
  for (const efi::Handle handle : LocateHandles<efi::SimpleFileSystemProtocol>()) {
    if (!HasProtocol(handle, efi::BlockIoProtocol::kGuid))
      ReportIfFailed(
          UninstallProtocol(handle, HandleProtocol<efi::SimpleFileSystemProtocol>(handle)),
          "board: volume without a disk not withdrawn");
  }
}

void ConnectDevices() {
  for (const efi::Handle handle : AllHandles())
    // Most handles have no driver to take them, and answer Not Found.
    (void)BootServices().ConnectController(handle, nullptr, nullptr, true);

  if (GetVariableAs<uint8_t>(u"NetworkStackVar", kNetworkStackVariableGuid).value_or(1)) {
    OfferIp4Config();
    return;
  }
  for (const efi::Handle card : LocateHandles(kSimpleNetworkProtocolGuid))
    ReportIfFailed(BootServices().DisconnectController(card, nullptr, nullptr),
                   "board: network card not disconnected");
}

}  // namespace board
