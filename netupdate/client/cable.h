// The cable connection: a DHCP lease on one device, as an IP configuration.
#pragma once

#include "platform/event.h"
#include "platform/protocols/net_update.h"

// What the DHCP exchange may take.
inline constexpr uint64_t kDhcpWait = Seconds(11);

Status Cable_DeviceHandle(NET_CABLE_PROTOCOL* This, size_t* count, efi::Handle** buffer);
Status Cable_Init(NET_CABLE_PROTOCOL* This, efi::Handle device, efi::Ip4IpConfigData* config);
Status Cable_Stop(NET_CABLE_PROTOCOL* This);
