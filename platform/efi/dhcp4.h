// The DHCP client over IPv4.
#pragma once

#include "platform/efi/ip4.h"

namespace efi {

enum class Dhcp4State : uint32_t {
  Stopped,
  Init,
  Selecting,
  Requesting,
  Bound,
  Renewing,
  Rebinding,
  InitReboot,
  Rebooting,
};

struct [[gnu::packed]] Dhcp4PacketOption {
  uint8_t op_code;
  uint8_t length;
  uint8_t data[1];
};
static_assert(sizeof(Dhcp4PacketOption) == 3);

struct Dhcp4ConfigData {
  uint32_t discover_try_count;
  uint32_t* discover_timeout;
  uint32_t request_try_count;
  uint32_t* request_timeout;
  Ipv4Address client_address;
  void* dhcp4_callback;
  void* callback_context;
  uint32_t option_count;
  Dhcp4PacketOption** option_list;
};
static_assert(offsetof(Dhcp4ConfigData, option_list) == 64 && sizeof(Dhcp4ConfigData) == 72);

struct Dhcp4ModeData {
  Dhcp4State state;
  Dhcp4ConfigData config_data;
  Ipv4Address client_address;
  MacAddress client_mac_address;
  Ipv4Address server_address;
  Ipv4Address router_address;
  Ipv4Address subnet_mask;
  uint32_t lease_time;
  void* reply_packet;
};
static_assert(offsetof(Dhcp4ModeData, client_address) == 80 &&
              offsetof(Dhcp4ModeData, subnet_mask) == 124 && sizeof(Dhcp4ModeData) == 144);

struct Dhcp4Protocol {
  static constexpr Guid kGuid{"8A219718-4EF5-4761-91C8-C0F04BDA9E56"};

  Status (*GetModeData)(Dhcp4Protocol*, Dhcp4ModeData*);
  Status (*Configure)(Dhcp4Protocol*, const Dhcp4ConfigData*);
  // Signals `completion` once bound, or failed; without an event it waits.
  Status (*Start)(Dhcp4Protocol*, EventHandle completion);
  void* RenewRebind;
  void* Release;
  // Ends an exchange under way: until then the card takes no new configuration.
  Status (*Stop)(Dhcp4Protocol*);
  void* Build;
  void* TransmitReceive;
  void* Parse;
};
static_assert(sizeof(Dhcp4Protocol) == 72);

}  // namespace efi
