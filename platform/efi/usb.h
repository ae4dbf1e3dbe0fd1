// One interface of a USB device.
#pragma once

#include "platform/base.h"

namespace efi {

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
  void* GetDeviceDescriptor;
  void* GetConfigDescriptor;
  Status (*GetInterfaceDescriptor)(UsbIoProtocol*, UsbInterfaceDescriptor*);
  Status (*GetEndpointDescriptor)(UsbIoProtocol*, uint8_t index, UsbEndpointDescriptor*);
  void* GetStringDescriptor;
  void* GetSupportedLanguages;
  void* PortReset;
};
static_assert(sizeof(UsbIoProtocol) == 104);

}  // namespace efi
