// The UDP session of the resolver, over a child of the device's UDP4 service binding.
#pragma once

#include "netupdate/client/service_child.h"
#include "platform/efi/udp4.h"

struct DNS_CONTEXT;

inline constexpr uint64_t kUdpWait = Seconds(10);

// Everything it opened closes with it, in the order that the firmware needs: the child, which
// cancels its tokens, before their events.
struct UDP4_PACK {
  efi::Udp4CompletionToken TransmitToken{};
  efi::Udp4CompletionToken ReceiveToken{};  // The UDP4 child supplies its receive data.
  efi::Udp4TransmitData TxData{};
  efi::Udp4SessionData SessionData{};
  efi::Ipv4Address StationAddress;
  efi::Ipv4Address RemoteAddress;  // The DNS server.
  efi::Ipv4Address SubnetMask;
  uint16_t RemotePort = 53;
  TokenFlag transmitted, received;
  ChildOf<efi::Udp4Protocol> Udp4;  // With the child's handle, UdpInstanceHandle.
};

Status OpenUdp4Protocol(efi::Handle image, UDP4_PACK& pack);
void CloseUdp4Protocol(UDP4_PACK& pack);
Status Udp4InitializeInstanceData(UDP4_PACK& pack);
Status ConfigureUdp4Instance(DNS_CONTEXT& context, UDP4_PACK& pack);
Status DNS_AddRouteTable(UDP4_PACK& pack, const efi::Ip4IpConfigData& config);
Status DNSTransmit(Bytes buffer, UDP4_PACK& pack);
// The caller reads the received flag and the receive token, and recycles what it received.
Status UDPReceive(UDP4_PACK& pack);
void RecycleUdpReceive(UDP4_PACK& pack);
