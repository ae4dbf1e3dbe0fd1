#include "post/boot/usb_paths.h"

#include "platform/debug.h"
#include "platform/efi/storage.h"
#include "platform/efi/usb.h"
#include "platform/firmware.h"
#include "platform/pool.h"
#include "platform/protocol.h"
#include "post/boot/image_loader.h"

namespace post {
namespace {

// In a class node, all ones match anything.
template <class Field>
bool Accepts(Field wanted, Field actual) {
  return wanted == static_cast<Field>(~Field{}) || wanted == actual;
}

bool MatchesClass(const efi::UsbClassNode& node, const efi::UsbDeviceDescriptor& device) {
  return Accepts(node.vendor, device.vendor) && Accepts(node.product, device.product) &&
         Accepts(node.device_class, device.device_class) &&
         Accepts(node.device_subclass, device.device_subclass) &&
         Accepts(node.device_protocol, device.device_protocol);
}

String ReadSerialNumber(efi::UsbIoProtocol& usb, const efi::UsbDeviceDescriptor& device) {
  const uint16_t* languages = nullptr;
  uint16_t size = 0;
  char16_t* serial = nullptr;
  if (Failed(usb.GetSupportedLanguages(&usb, &languages, &size)) || size == 0 ||
      Failed(usb.GetStringDescriptor(&usb, languages[0], device.serial_number_index, &serial))) {
    return {};
  }
  return TakePoolString(serial);
}

bool Matches(const DevicePathNode& node, efi::UsbIoProtocol& usb) {
  efi::UsbDeviceDescriptor device{};
  if (Failed(usb.GetDeviceDescriptor(&usb, &device))) return false;
  if (const auto by_class = node.As<efi::UsbClassNode>()) return MatchesClass(*by_class, device);
  const auto by_serial = node.As<efi::UsbWwidNode>();
  return by_serial && by_serial->vendor == device.vendor && by_serial->product == device.product &&
         Ucs2Field(node.data.subspan(sizeof *by_serial)) == ReadSerialNumber(usb, device);
}

bool HasLoader(efi::Handle handle) {
  if (!handle || !HasProtocol(handle, efi::SimpleFileSystemProtocol::kGuid)) return false;
  const Result<efi::Handle> image = LoadImageAt(handle, kRemovableMediaLoader);
  if (image) ReportIfFailed(BootServices().UnloadImage(*image), "Probed image not unloaded");
  return static_cast<bool>(image);
}

}  // namespace

efi::Handle FindFileSystemOfDevice(const DevicePath& path) {
  const efi::DevicePathKind kind = path.Raw()->kind;
  if (kind != efi::DevicePathKind::UsbClass && kind != efi::DevicePathKind::UsbWwid) return nullptr;
  const DevicePathNode node = path.Nodes().front();
  for (const efi::Handle device : LocateHandles<efi::UsbIoProtocol>()) {
    if (!Matches(node, *HandleProtocol<efi::UsbIoProtocol>(device))) continue;
    for (const auto& opener : OpenersOfProtocol(device, efi::DiskIoProtocol::kGuid)) {
      if (HasLoader(opener.controller_handle)) return opener.controller_handle;
    }
  }
  return nullptr;
}

}  // namespace post
