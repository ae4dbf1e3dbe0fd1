// IPv4 addresses and the IPv4 configuration records that the network drivers exchange.
#pragma once

#include <array>

#include "platform/base.h"
#include "platform/efi/system.h"

namespace efi {

// In network order, as on the wire.
struct Ipv4Address {
  std::array<uint8_t, 4> bytes{};

  bool operator==(const Ipv4Address&) const = default;
  bool IsZero() const { return *this == Ipv4Address{}; }
};
static_assert(sizeof(Ipv4Address) == 4 && alignof(Ipv4Address) == 1);

struct MacAddress {
  std::array<uint8_t, 32> bytes{};
};
static_assert(sizeof(MacAddress) == 32);

struct Ip4RouteTable {
  Ipv4Address subnet_address;
  Ipv4Address subnet_mask;
  Ipv4Address gateway_address;
};
static_assert(sizeof(Ip4RouteTable) == 12);

struct Ip4IpConfigData {
  Ipv4Address station_address;
  Ipv4Address subnet_mask;
  uint32_t route_table_size;
  Ip4RouteTable* route_table;
};
static_assert(sizeof(Ip4IpConfigData) == 24 && offsetof(Ip4IpConfigData, route_table) == 16);

// Of the older configuration protocol; only counted, never called.
inline constexpr Guid kIp4ConfigProtocolGuid{"3B95AA31-3793-434B-8667-C8070892E05E"};

}  // namespace efi
