#include "board/qemu/usb_tablet.h"

#include "board/console/pointer_device.h"
#include "platform/byte_reader.h"
#include "platform/efi/usb.h"
#include "platform/protocol.h"

namespace board {
namespace {

constexpr uint8_t kHumanInterfaceClass = 3;
// Keyboards and mice have a boot protocol; the tablet has none.
constexpr uint8_t kNoBootProtocol = 0;
constexpr uint32_t kNoTransferError = 0;
constexpr size_t kPollMilliseconds = 8;

struct [[gnu::packed]] TabletReport {
  static constexpr uint8_t kLeftButton = 0x01;
  static constexpr uint8_t kRightButton = 0x02;

  uint8_t buttons;
  uint16_t x;
  uint16_t y;
  int8_t wheel;
};

Status OnReport(void* data, size_t size, void*, uint32_t transfer_error) {
  if (transfer_error != kNoTransferError) return Status::DeviceError;
  const auto report = TRY(ReadAt<TabletReport>({static_cast<uint8_t*>(data), size}));
  ReportPointer({.x = report.x,
                 .y = report.y,
                 .left = (report.buttons & TabletReport::kLeftButton) != 0,
                 .right = (report.buttons & TabletReport::kRightButton) != 0,
                 .wheel = report.wheel});
  return Status::Success;
}

bool IsTablet(efi::UsbIoProtocol* usb) {
  efi::UsbInterfaceDescriptor interface;
  return Succeeded(usb->GetInterfaceDescriptor(usb, &interface)) &&
         interface.interface_class == kHumanInterfaceClass &&
         interface.interface_protocol == kNoBootProtocol;
}

}  // namespace

Status AttachUsbTablet() {
  for (const efi::Handle handle : LocateHandles<efi::UsbIoProtocol>()) {
    auto* usb = HandleProtocol<efi::UsbIoProtocol>(handle);
    if (!IsTablet(usb)) continue;
    efi::UsbEndpointDescriptor endpoint;
    TRY(usb->GetEndpointDescriptor(usb, 0, &endpoint));
    return usb->AsyncInterruptTransfer(usb, endpoint.address, true, kPollMilliseconds,
                                       endpoint.max_packet_size, OnReport, nullptr);
  }
  return Status::NotFound;
}

}  // namespace board
