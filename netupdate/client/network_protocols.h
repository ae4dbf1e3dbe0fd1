// How the update wizard reaches the network client: the five interfaces, installed on a handle of
// their own and opened again by the driver.
#pragma once

#include "platform/protocols/net_update.h"

struct NetworkInterfaces {
  NET_CABLE_PROTOCOL* cable = nullptr;
  NET_PPPOE_PROTOCOL* pppoe = nullptr;
  NET_DNS_PROTOCOL* dns = nullptr;
  NET_HTTP_PROTOCOL* http = nullptr;
  NET_DOWNLOAD_PROTOCOL* download = nullptr;
};

// Download_File's answer when the image came in but its copy to a USB drive failed: what the
// drive's file system answered to the write.
inline bool IsUsbCopyFailure(Status status) {
  return status == Status::WriteProtected || status == Status::VolumeFull;
}

// Before every connection attempt. A second call changes nothing.
void InstallNetworkProtocols();

// Null pointers until the first InstallNetworkProtocols.
const NetworkInterfaces& OpenedNetworkInterfaces();

// Where the resolver sends its query, and from which address: set by the wizard before DNSInit.
struct DnsAddresses {
  efi::Ipv4Address server;
  efi::Ipv4Address station;
};
DnsAddresses& DnsServerAddresses();
