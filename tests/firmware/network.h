// A network card with the firmware's UDP4, TCP4, DHCP4 and managed-network service bindings, and
// peers that the test scripts: a DNS server, an HTTP server, a DHCP server and an Ethernet peer.
//
//   fake::Network network;
//   efi::Handle card = network.AddCard();
//   network.dns = [](Bytes query) { return std::optional{Answer(query)}; };
//   network.http = [](std::string_view request) { return fake::HttpReply{.bytes = ...}; };
#pragma once

#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <optional>

#include "platform/efi/dhcp4.h"
#include "platform/efi/managed_network.h"
#include "platform/efi/service_binding.h"
#include "platform/efi/tcp4.h"
#include "platform/efi/udp4.h"

namespace fake {

struct HttpReply {
  ByteVector bytes;
  bool close_after = true;  // Else the server stalls once everything is sent.
  size_t segment = 1460;    // Bytes per received fragment.
};

struct DhcpLease {
  efi::Ipv4Address client{{10, 0, 2, 15}};
  efi::Ipv4Address mask{{255, 255, 255, 0}};
  efi::Ipv4Address router{{10, 0, 2, 2}};
};

class Network {
 public:
  static constexpr std::array<uint8_t, 6> kCardMac{0x52, 0x54, 0x00, 0x12, 0x34, 0x56};

  Network();
  ~Network();

  // A device with all the service bindings; a second card has the next MAC address.
  efi::Handle AddCard();

  // The DNS server's answer to a datagram; none for silence.
  std::function<std::optional<ByteVector>(Bytes query)> dns;
  std::vector<ByteVector> dns_queries;

  // The HTTP server; each request on a connection gets its reply. None refuses the connection.
  std::function<std::optional<HttpReply>(std::string_view request)> http;
  std::vector<std::string> http_requests;
  std::vector<efi::Tcp4ConfigData> tcp_configurations;
  std::vector<efi::Ip4RouteTable> routes;
  bool tcp_connect_refused = false;

  // The DHCP server's offer; none for silence. A card already bound keeps its lease.
  std::optional<DhcpLease> dhcp;
  bool dhcp_bound = false;

  // The frames that arrive in answer to one we sent.
  std::function<std::vector<ByteVector>(Bytes frame)> ethernet;
  std::vector<ByteVector> sent_frames;
  void Deliver(ByteVector frame);

  // Children that still exist, and receive data not yet given back.
  size_t LiveChildren() const;
  size_t UnrecycledReceives() const { return unrecycled_; }

  struct Child;
  struct Card;

 private:
  friend struct NetworkAccess;
  std::vector<std::unique_ptr<Card>> cards_;
  size_t unrecycled_ = 0;
};

}  // namespace fake
