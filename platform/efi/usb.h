// One interface of a USB device.
#pragma once

#include "platform/base.h"

namespace efi {

struct [[gnu::packed]] UsbDeviceDescriptor {
  uint8_t length;
  uint8_t type;
  uint16_t usb_release;
  uint8_t device_class;
  uint8_t device_subclass;
  uint8_t device_protocol;
  uint8_t max_packet_size;
  uint16_t vendor;
  uint16_t product;
  uint16_t device_release;
  uint8_t manufacturer_index;
  uint8_t product_index;
  uint8_t serial_number_index;
  uint8_t configuration_count;
};
static_assert(sizeof(UsbDeviceDescriptor) == 18);

struct [[gnu::packed]] UsbInterfaceDescriptor {
  uint8_t length;
  uint8_t type;
  uint8_t number;
  uint8_t alternate_setting;
  uint8_t endpoint_count;
  uint8_t interface_class;
  uint8_t interface_subclass;
  uint8_t interface_protocol;
  uint8_t name_index;
};
static_assert(sizeof(UsbInterfaceDescriptor) == 9);

struct [[gnu::packed]] UsbEndpointDescriptor {
  uint8_t length;
  uint8_t type;
  uint8_t address;
  uint8_t attributes;
  uint16_t max_packet_size;
  uint8_t interval;
};
static_assert(sizeof(UsbEndpointDescriptor) == 7);

struct UsbIoProtocol {
  static constexpr Guid kGuid{"2B2F68D6-0CD2-44CF-8E8B-BBA20B1B5B75"};

  using Completion = Status (*)(void* data, size_t size, void* context, uint32_t transfer_error);

  void* ControlTransfer;
  void* BulkTransfer;
  Status (*AsyncInterruptTransfer)(UsbIoProtocol*, uint8_t endpoint, bool start,
                                   size_t interval_milliseconds, size_t size, Completion,
                                   void* context);
  void* SyncInterruptTransfer;
  void* IsochronousTransfer;
  void* AsyncIsochronousTransfer;
  Status (*GetDeviceDescriptor)(UsbIoProtocol*, UsbDeviceDescriptor*);
  void* GetConfigDescriptor;
  Status (*GetInterfaceDescriptor)(UsbIoProtocol*, UsbInterfaceDescriptor*);
  Status (*GetEndpointDescriptor)(UsbIoProtocol*, uint8_t index, UsbEndpointDescriptor*);
  // The caller frees the text, but not the languages.
  Status (*GetStringDescriptor)(UsbIoProtocol*, uint16_t language, uint8_t index, char16_t** text);
  Status (*GetSupportedLanguages)(UsbIoProtocol*, const uint16_t** languages, uint16_t* size);
  void* PortReset;
};
static_assert(sizeof(UsbIoProtocol) == 104);

}  // namespace efi
