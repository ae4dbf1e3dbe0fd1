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

// The older configuration protocol, which a board offers on each network card. The update
// wizard only counts the cards that carry it.
struct Ip4ConfigProtocol {
  static constexpr Guid kGuid{"3B95AA31-3793-434B-8667-C8070892E05E"};

  Status (*Start)(Ip4ConfigProtocol* self, EventHandle done, EventHandle reconfigure);
  Status (*Stop)(Ip4ConfigProtocol* self);
  // The configuration, with its routes behind it in the same buffer. Status::NotStarted while the
  // card has no address; Status::BufferTooSmall with the size needed.
  Status (*GetData)(Ip4ConfigProtocol* self, size_t* size, Ip4IpConfigData* data);
};
inline constexpr Guid kIp4ConfigProtocolGuid = Ip4ConfigProtocol::kGuid;

// The newer one, which the firmware's IPv4 driver installs on each card.
enum class Ip4Config2DataType : uint32_t { InterfaceInfo = 0 };

struct Ip4Config2InterfaceInfo {
  char16_t name[32];
  uint8_t interface_type;
  uint32_t hardware_address_size;
  MacAddress hardware_address;
  Ipv4Address station_address;
  Ipv4Address subnet_mask;
  uint32_t route_table_size;
  Ip4RouteTable* route_table;
};
static_assert(sizeof(Ip4Config2InterfaceInfo) == 128 &&
              offsetof(Ip4Config2InterfaceInfo, route_table) == 120);

struct Ip4Config2Protocol {
  static constexpr Guid kGuid{"5B446ED1-E30B-4FAA-871A-3654ECA36080"};

  Status (*SetData)(Ip4Config2Protocol* self, Ip4Config2DataType type, size_t size,
                    const void* data);
  // Status::BufferTooSmall with the size needed.
  Status (*GetData)(Ip4Config2Protocol* self, Ip4Config2DataType type, size_t* size, void* data);
  Status (*RegisterDataNotify)(Ip4Config2Protocol* self, Ip4Config2DataType type,
                               EventHandle event);
  Status (*UnregisterDataNotify)(Ip4Config2Protocol* self, Ip4Config2DataType type,
                                 EventHandle event);
};

}  // namespace efi
