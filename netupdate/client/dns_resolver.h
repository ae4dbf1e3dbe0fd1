// The resolver: one A/IN query to one DNS server, whose answer names the HTTP server.
#pragma once

#include "netupdate/client/udp_session.h"
#include "platform/protocols/net_update.h"

struct DNS_CONTEXT {
  efi::Ip4IpConfigData* RouteTable = nullptr;
  UDP4_PACK Udp4Pack;
  efi::Handle ImageHandle = nullptr;
  efi::Handle Handle = nullptr;
  efi::Udp4ConfigData Udp4CfgData{};
  uint16_t TransactionId = 0;
};

Status DNSDeviceHandle(NET_DNS_PROTOCOL* This, size_t* count, efi::Handle** buffer);
Status DNSInit(NET_DNS_PROTOCOL* This, DNS_CONTEXT** context, const efi::Ipv4Address* subnet_mask);
Status DNSConnect(NET_DNS_PROTOCOL* This, efi::Handle device, efi::Ip4IpConfigData* routes,
                  DNS_CONTEXT* context);
Status DNS_GetIPbyName(NET_DNS_PROTOCOL* This, DNS_CONTEXT* context, const char* host_name);
Status DNS_GetIdxIPbyName(NET_DNS_PROTOCOL* This, DNS_CONTEXT* context);

// Clock-based, for transaction ids and PPP's magic numbers.
uint32_t GetRandomNumber();

// The handles that carry a service binding, in a pool buffer for the caller to free.
Status LocateServiceHandles(const Guid& binding, size_t* count, efi::Handle** buffer,
                            std::string_view failure_message);
