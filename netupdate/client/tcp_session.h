// A TCP session of the HTTP client, over a child of the device's TCP4 service binding.
#pragma once

#include "netupdate/client/service_child.h"
#include "platform/efi/tcp4.h"
#include "platform/protocols/net_update.h"

inline constexpr size_t kTcpFragmentSize = 4096;
inline constexpr uint16_t kHttpPort = 80;

// The firmware's own connection time-out is 15 seconds; a server that sends nothing for this long
// has stalled.
inline constexpr uint64_t kTcpConnectWait = Seconds(20);
inline constexpr uint64_t kTcpReceiveWait = Seconds(20);
inline constexpr uint64_t kTcpCloseWait = Seconds(5);

inline constexpr efi::Tcp4Option kTcpOptions{.receive_buffer_size = 0xFFFF,
                                             .send_buffer_size = 0xFFFF,
                                             .max_syn_back_log = 5,
                                             .connection_timeout = 15,
                                             .data_retries = 12,
                                             .fin_timeout = 2,
                                             .time_wait_timeout = 1,
                                             .keep_alive_probes = 6,
                                             .keep_alive_time = 7200,
                                             .keep_alive_interval = 30,
                                             .enable_nagle = true};

// Everything it opened closes with it: the child, which resets the connection and cancels its
// tokens, before their events.
struct TCP4_PACK {
  efi::Tcp4ConnectionToken ConnectToken{};
  efi::Tcp4IoToken TransmitToken{};
  efi::Tcp4IoToken ReceiveToken{};
  efi::Tcp4TransmitData TxData{};
  efi::Tcp4ReceiveData RxData{};
  efi::Tcp4CloseToken CloseToken{};
  efi::Ipv4Address StationAddress;
  efi::Ipv4Address SubnetMask;
  uint16_t RemotePort = kHttpPort;
  ByteVector receive_buffer = ByteVector(kTcpFragmentSize + 1);  // And a terminator.
  std::string request;  // What the transmit token points to until it completes.
  TokenFlag connected, transmitted, received, closed;
  ChildOf<efi::Tcp4Protocol> Tcp4;
};

Status OpenTcp4Protocol(efi::Handle image, TCP4_PACK& pack);
void CloseTcp4Protocol(TCP4_PACK& pack);
Status Tcp4InitializeInstanceData(TCP4_PACK& pack);
Status ConfigureTcp4Instance(HTTP_CONTEXT& context, TCP4_PACK& pack);
Status HTTP_AddRouteTable(TCP4_PACK& pack, const efi::Ip4IpConfigData& config);
Status HttpTransmit(std::string request, TCP4_PACK& pack);

// Polls the child until the flag is raised, and lowers it; Status::Timeout once `limit` has passed.
Status TcpWait(TCP4_PACK& pack, TokenFlag& flag, uint64_t limit);
