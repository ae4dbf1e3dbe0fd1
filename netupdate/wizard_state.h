// What the internet update wizard keeps between its pages and its runs. There is one wizard.
#pragma once

#include <array>

#include "platform/pool.h"
#include "platform/protocols/net_update.h"
#include "platform/secret.h"

namespace netupdate {

enum class ConnectionType : uint8_t { None = 0, Cable = 1, Pppoe = 2, FixedAddresses = 3 };

// What the message page says.
enum class ResultKind : uint8_t {
  NotStarted = 0,  // The connection could not start; nothing to stop.
  ConnectionFailed = 1,
  IndexNotFound = 2,
  DownloadFailed = 3,
  UpToDate = 4,
  CopyFailed = 5,  // The image came in, but a USB drive did not take its copy.
};

// The octets as typed: IP address, subnet mask, gateway, primary DNS server.
enum class AddressField : uint8_t { Station, SubnetMask, Gateway, DnsServer };
inline constexpr size_t kAddressFields = 4;

// Device handles that one of the interfaces found, in a pool buffer of the client's.
struct DeviceHandles {
  PoolPtr<efi::Handle> buffer;
  size_t count = 0;

  // None when there are not that many.
  std::optional<efi::Handle> At(size_t index) const {
    if (!buffer || index >= count) return std::nullopt;
    return buffer.get()[index];
  }
  void Free() {
    buffer.reset();
    count = 0;
  }
};

struct WizardState {
  ConnectionType selected_button = ConnectionType::None;
  // The type whose button had the focus last: it looks picked, and Next takes it until a type
  // button is pressed.
  ConnectionType focused_button = ConnectionType::None;
  ConnectionType connection_type = ConnectionType::None;
  bool connected = false;
  ConnectionType connected_type = ConnectionType::None;
  uint8_t handle_index = 0;
  std::string update_host;

  SecretText account;
  SecretText password;
  std::array<std::array<uint16_t, 4>, kAddressFields> octets{};

  efi::Ipv4Address station_address;
  efi::Ipv4Address subnet_mask;
  efi::Ipv4Address gateway;
  efi::Ipv4Address dns_server;
  efi::Ipv4Address dns_station;
  efi::Ip4IpConfigData ip_config{};
  efi::Ip4RouteTable route{};               // Of the fixed addresses.
  PoolPtr<efi::Ip4RouteTable> cable_route;  // Of the lease, which the cable hands over.
  efi::Ipv4Address pppoe_local;
  efi::Ipv4Address pppoe_dns;

  DeviceHandles cable_handles;
  DeviceHandles pppoe_handles;
  DeviceHandles dns_handles;
  DeviceHandles http_handles;

  PPPOE_SERVICE* pppoe_service = nullptr;
  PoolPtr<PPPOE_CONFIG> pppoe_config;
  DNS_CONTEXT* dns_context = nullptr;
  HTTP_CONTEXT* http_context = nullptr;
  unsigned resolution_retries = 0;

  String last_error;
  String download_path;
  String latest_file;
  ResultKind result = ResultKind::NotStarted;
};

WizardState& Wizard();

// What the wizard needs of the network client besides its five interfaces, which it finds by
// their GUIDs once the first has installed them. A test puts in its own.
struct ClientLinks {
  void (*install_interfaces)() = nullptr;
  // Where the resolver sends its query, and from which address.
  void (*set_dns_addresses)(efi::Ipv4Address server, efi::Ipv4Address station) = nullptr;
};
ClientLinks& NetworkClientLinks();

}  // namespace netupdate
