// Whole Ethernet frames through the managed network protocol, and the simple network's mode.
#pragma once

#include "platform/efi/ip4.h"

namespace efi {

struct SimpleNetworkMode {
  uint32_t state;
  uint32_t hw_address_size;
  uint32_t media_header_size;
  uint32_t max_packet_size;
  uint32_t nv_ram_size;
  uint32_t nv_ram_access_size;
  uint32_t receive_filter_mask;
  uint32_t receive_filter_setting;
  uint32_t max_mcast_filter_count;
  uint32_t mcast_filter_count;
  MacAddress mcast_filter[16];
  MacAddress current_address;
  MacAddress broadcast_address;
  MacAddress permanent_address;
  uint8_t if_type;
  bool mac_address_changeable;
  bool multiple_tx_supported;
  bool media_present_supported;
  bool media_present;
};
static_assert(offsetof(SimpleNetworkMode, current_address) == 552 &&
              offsetof(SimpleNetworkMode, media_present) == 652 &&
              sizeof(SimpleNetworkMode) == 656);

struct ManagedNetworkConfigData {
  uint32_t received_queue_timeout_value;
  uint32_t transmit_queue_timeout_value;
  uint16_t protocol_type_filter;
  bool enable_unicast_receive;
  bool enable_multicast_receive;
  bool enable_broadcast_receive;
  bool enable_promiscuous_receive;
  bool flush_queues_on_reset;
  bool enable_receive_timestamps;
  bool disable_background_polling;
};
static_assert(sizeof(ManagedNetworkConfigData) == 20);

struct ManagedNetworkReceiveData {
  Time timestamp;
  EventHandle recycle_event;
  uint32_t packet_length;
  uint32_t header_length;
  uint32_t address_length;
  uint32_t data_length;
  bool broadcast_flag;
  bool multicast_flag;
  bool promiscuous_flag;
  uint16_t protocol_type;  // Host order.
  void* destination_address;
  void* source_address;
  void* media_header;
  void* packet_data;
};
static_assert(offsetof(ManagedNetworkReceiveData, protocol_type) == 44 &&
              sizeof(ManagedNetworkReceiveData) == 80);

struct ManagedNetworkFragmentData {
  uint32_t fragment_length;
  void* fragment_buffer;
};
static_assert(sizeof(ManagedNetworkFragmentData) == 16);

struct ManagedNetworkTransmitData {
  MacAddress* destination_address;  // Null when the frame carries its own media header.
  MacAddress* source_address;
  uint16_t protocol_type;
  uint32_t data_length;
  uint16_t header_length;
  uint16_t fragment_count;
  ManagedNetworkFragmentData fragment_table[1];
};
static_assert(offsetof(ManagedNetworkTransmitData, fragment_table) == 32 &&
              sizeof(ManagedNetworkTransmitData) == 48);

struct ManagedNetworkCompletionToken {
  EventHandle event;
  Status status;
  union {
    ManagedNetworkReceiveData* rx_data;
    ManagedNetworkTransmitData* tx_data;
  } packet;
};
static_assert(sizeof(ManagedNetworkCompletionToken) == 24);

struct ManagedNetworkProtocol {
  static constexpr Guid kGuid{"7AB33A91-ACE5-4326-B572-E7EE33D39F16"};

  Status (*GetModeData)(ManagedNetworkProtocol*, ManagedNetworkConfigData*, SimpleNetworkMode*);
  // Null data resets the child to no configuration.
  Status (*Configure)(ManagedNetworkProtocol*, const ManagedNetworkConfigData*);
  void* McastIpToMac;
  void* Groups;
  Status (*Transmit)(ManagedNetworkProtocol*, ManagedNetworkCompletionToken*);
  Status (*Receive)(ManagedNetworkProtocol*, ManagedNetworkCompletionToken*);
  Status (*Cancel)(ManagedNetworkProtocol*, ManagedNetworkCompletionToken*);
  Status (*Poll)(ManagedNetworkProtocol*);
};
static_assert(sizeof(ManagedNetworkProtocol) == 64);

}  // namespace efi
