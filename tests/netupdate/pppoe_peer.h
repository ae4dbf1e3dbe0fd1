// An access concentrator and the PPP peer behind it, answering the client's frames as a test
// scripts them.
#pragma once

#include <optional>

#include "netupdate/client/ppp_packet.h"
#include "netupdate/client/pppoe_frame.h"

namespace test_net {

inline constexpr MacBytes kConcentratorMac{0x02, 0x00, 0x5E, 0x00, 0x00, 0x01};
inline constexpr uint16_t kWireSessionId = 0x3412;  // 0x1234 on the wire.
inline constexpr efi::Ipv4Address kPeerAddress{{10, 0, 0, 1}};
inline constexpr efi::Ipv4Address kAssignedAddress{{100, 64, 1, 2}};
inline constexpr efi::Ipv4Address kPeerDns{{192, 0, 2, 53}};
inline constexpr efi::Ipv4Address kPeerSecondDns{{192, 0, 2, 54}};
inline constexpr uint32_t kPeerMagic = 0x11223344;

class PppoePeer {
 public:
  // What goes back for one frame of the client.
  std::vector<ByteVector> Answer(Bytes frame);

  // Discovery.
  bool offers = true;
  bool offer_ac_name = true;
  uint32_t host_uniq_flip = 0;  // XORed into the echoed Host-Uniq.
  std::string_view confirmed_service = "BIOS";
  std::optional<MacBytes> confirm_from;  // Another concentrator's address.
  ByteVector cookie{0xC0, 0x0C, 0x1E, 0x5A};

  // PPP.
  PeerAuthentication authentication = PeerAuthentication::Pap;
  std::string name = "user";
  std::string password = "s3cret-Pw";
  bool reject_address = false;
  // Its first Configure-Request carries an option that runs past the packet; the good one follows.
  bool malformed_request_first = false;
  // The protocol whose first request from the client the peer answers by ending the link with an
  // LCP Terminate-Request.
  std::optional<PppProtocol> terminate_at;
  // Protocols whose next request from the client is lost on the way, once each.
  std::vector<PppProtocol> lose_request;

  // What the client sent.
  std::vector<ByteVector> padrs;
  std::vector<PppPacket> lcp_requests;  // Views into `kept`.
  std::vector<ByteVector> ipcp_requests;
  std::vector<ByteVector> replies;  // Every PPP packet the client sent, with its protocol.
  size_t padts = 0;
  size_t padis = 0;

  ByteVector Session(PppProtocol protocol, Bytes packet) const;

 private:
  std::vector<ByteVector> Discovery(const PppoeFrame& frame);
  std::vector<ByteVector> Ppp(const PppPacket& packet);
  std::vector<ByteVector> StartIpcp();

  MacBytes client_{};
  bool lcp_request_sent_ = false;
  uint8_t identifier_ = 0x40;
  ByteVector challenge_{0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF,
                        0xFE, 0xDC, 0xBA, 0x98, 0x76, 0x54, 0x32, 0x10};
  std::vector<ByteVector> kept_;
};

}  // namespace test_net
