// UDP over IPv4.
#pragma once

#include "platform/efi/ip4.h"

namespace efi {

struct Udp4ConfigData {
  bool accept_broadcast;
  bool accept_promiscuous;
  bool accept_any_port;
  bool allow_duplicate_port;
  uint8_t type_of_service;
  uint8_t time_to_live;
  bool do_not_fragment;
  uint32_t receive_timeout;
  uint32_t transmit_timeout;
  bool use_default_address;
  Ipv4Address station_address;
  Ipv4Address subnet_mask;
  uint16_t station_port;
  Ipv4Address remote_address;
  uint16_t remote_port;
};
static_assert(offsetof(Udp4ConfigData, use_default_address) == 16 &&
              offsetof(Udp4ConfigData, station_port) == 26 &&
              offsetof(Udp4ConfigData, remote_port) == 32 && sizeof(Udp4ConfigData) == 36);

struct Udp4SessionData {
  Ipv4Address source_address;
  uint16_t source_port;
  Ipv4Address destination_address;
  uint16_t destination_port;
};
static_assert(sizeof(Udp4SessionData) == 12 && offsetof(Udp4SessionData, destination_port) == 10);

struct Udp4FragmentData {
  uint32_t fragment_length;
  void* fragment_buffer;
};
static_assert(sizeof(Udp4FragmentData) == 16);

struct Udp4ReceiveData {
  Time timestamp;
  EventHandle recycle_signal;
  Udp4SessionData udp_session;
  uint32_t data_length;
  uint32_t fragment_count;
  Udp4FragmentData fragment_table[1];
};
static_assert(offsetof(Udp4ReceiveData, data_length) == 36 &&
              offsetof(Udp4ReceiveData, fragment_table) == 48 && sizeof(Udp4ReceiveData) == 64);

struct Udp4TransmitData {
  Udp4SessionData* udp_session_data;
  Ipv4Address* gateway_address;
  uint32_t data_length;
  uint32_t fragment_count;
  Udp4FragmentData fragment_table[1];
};
static_assert(sizeof(Udp4TransmitData) == 40);

struct Udp4CompletionToken {
  EventHandle event;
  Status status;
  union {
    Udp4ReceiveData* rx_data;
    Udp4TransmitData* tx_data;
  } packet;
};
static_assert(sizeof(Udp4CompletionToken) == 24);

struct Udp4Protocol {
  static constexpr Guid kGuid{"3AD9DF29-4501-478D-B1F8-7F7FE70E50F3"};

  // The three mode records after the first may be null.
  Status (*GetModeData)(Udp4Protocol*, Udp4ConfigData*, void* ip4_mode, void* mnp_config,
                        void* snp_mode);
  Status (*Configure)(Udp4Protocol*, const Udp4ConfigData*);
  void* Groups;
  Status (*Routes)(Udp4Protocol*, bool delete_route, const Ipv4Address* subnet,
                   const Ipv4Address* mask, const Ipv4Address* gateway);
  Status (*Transmit)(Udp4Protocol*, Udp4CompletionToken*);
  Status (*Receive)(Udp4Protocol*, Udp4CompletionToken*);
  Status (*Cancel)(Udp4Protocol*, Udp4CompletionToken*);
  Status (*Poll)(Udp4Protocol*);
};
static_assert(sizeof(Udp4Protocol) == 64);

}  // namespace efi
