// TCP over IPv4.
#pragma once

#include "platform/efi/ip4.h"

namespace efi {

struct Tcp4AccessPoint {
  bool use_default_address;
  Ipv4Address station_address;
  Ipv4Address subnet_mask;
  uint16_t station_port;
  Ipv4Address remote_address;
  uint16_t remote_port;
  bool active_flag;
};
static_assert(offsetof(Tcp4AccessPoint, station_port) == 10 &&
              offsetof(Tcp4AccessPoint, remote_port) == 16 && sizeof(Tcp4AccessPoint) == 20);

struct Tcp4Option {
  uint32_t receive_buffer_size;
  uint32_t send_buffer_size;
  uint32_t max_syn_back_log;
  uint32_t connection_timeout;
  uint32_t data_retries;
  uint32_t fin_timeout;
  uint32_t time_wait_timeout;
  uint32_t keep_alive_probes;
  uint32_t keep_alive_time;
  uint32_t keep_alive_interval;
  bool enable_nagle;
  bool enable_time_stamp;
  bool enable_window_scaling;
  bool enable_selective_ack;
  bool enable_path_mtu_discovery;
};
static_assert(sizeof(Tcp4Option) == 48);

struct Tcp4ConfigData {
  uint8_t type_of_service;
  uint8_t time_to_live;
  Tcp4AccessPoint access_point;
  Tcp4Option* control_option;
};
static_assert(offsetof(Tcp4ConfigData, access_point) == 2 &&
              offsetof(Tcp4ConfigData, control_option) == 24 && sizeof(Tcp4ConfigData) == 32);

struct Tcp4FragmentData {
  uint32_t fragment_length;
  void* fragment_buffer;
};
static_assert(sizeof(Tcp4FragmentData) == 16);

struct Tcp4ReceiveData {
  bool urgent_flag;
  uint32_t data_length;
  uint32_t fragment_count;
  Tcp4FragmentData fragment_table[1];
};
static_assert(offsetof(Tcp4ReceiveData, fragment_table) == 16 && sizeof(Tcp4ReceiveData) == 32);

struct Tcp4TransmitData {
  bool push;
  bool urgent;
  uint32_t data_length;
  uint32_t fragment_count;
  Tcp4FragmentData fragment_table[1];
};
static_assert(sizeof(Tcp4TransmitData) == 32);

struct Tcp4CompletionToken {
  EventHandle event;
  Status status;
};
static_assert(sizeof(Tcp4CompletionToken) == 16);

struct Tcp4ConnectionToken {
  Tcp4CompletionToken completion_token;
};

struct Tcp4IoToken {
  Tcp4CompletionToken completion_token;
  union {
    Tcp4ReceiveData* rx_data;
    Tcp4TransmitData* tx_data;
  } packet;
};
static_assert(sizeof(Tcp4IoToken) == 24);

struct Tcp4CloseToken {
  Tcp4CompletionToken completion_token;
  bool abort_on_close;
};
static_assert(sizeof(Tcp4CloseToken) == 24);

struct Tcp4Protocol {
  static constexpr Guid kGuid{"65530BC7-A359-410F-B010-5AADC7EC2B62"};

  void* GetModeData;
  Status (*Configure)(Tcp4Protocol*, const Tcp4ConfigData*);
  Status (*Routes)(Tcp4Protocol*, bool delete_route, const Ipv4Address* subnet,
                   const Ipv4Address* mask, const Ipv4Address* gateway);
  Status (*Connect)(Tcp4Protocol*, Tcp4ConnectionToken*);
  void* Accept;
  Status (*Transmit)(Tcp4Protocol*, Tcp4IoToken*);
  Status (*Receive)(Tcp4Protocol*, Tcp4IoToken*);
  Status (*Close)(Tcp4Protocol*, Tcp4CloseToken*);
  Status (*Cancel)(Tcp4Protocol*, Tcp4CompletionToken*);
  Status (*Poll)(Tcp4Protocol*);
};
static_assert(sizeof(Tcp4Protocol) == 80);

}  // namespace efi
