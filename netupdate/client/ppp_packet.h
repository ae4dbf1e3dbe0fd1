// PPP packets inside session frames, their options, and the decisions over received
// configuration requests that need nothing but the bytes.
#pragma once

#include <optional>

#include "netupdate/client/md5.h"
#include "netupdate/client/parsed.h"
#include "platform/efi/ip4.h"

enum class PppProtocol : uint16_t {
  Ip = 0x0021,
  Ipcp = 0x8021,
  Lcp = 0xC021,
  Pap = 0xC023,
  Chap = 0xC223,
};

enum class PppCode : uint8_t {
  ConfigureRequest = 1,
  ConfigureAck,
  ConfigureNak,
  ConfigureReject,
  TerminateRequest,
  TerminateAck,
  CodeReject,
  ProtocolReject,
  EchoRequest,
  EchoReply,
  DiscardRequest,
};

enum class PapCode : uint8_t { AuthenticateRequest = 1, AuthenticateAck, AuthenticateNak };
enum class ChapCode : uint8_t { Challenge = 1, Response, Success, Failure };

enum class LcpOption : uint8_t {
  Mru = 1,
  Accm,
  AuthenticationProtocol,
  QualityProtocol,
  MagicNumber,
  Pfc = 7,
  Acfc,
  Fcs,
};

enum class IpcpOption : uint8_t { IpAddress = 3, PrimaryDns = 129, SecondaryDns = 131 };

enum class PeerAuthentication : uint8_t { None, Chap, Pap };

inline constexpr size_t kPppPacketHeadSize = 4;

struct PppPacket {
  uint16_t protocol = 0;
  uint8_t code = 0;
  uint8_t identifier = 0;
  Bytes packet;  // From the code byte, exactly the packet's length.
  Bytes data;    // After the 4-byte head.
};

// The protocol and the packet of a session payload; a packet that does not fit is refused.
Parsed<PppPacket> ParsePppPacket(Bytes payload);

struct PppOption {
  uint8_t type = 0;
  Bytes value;
  Bytes whole;  // With its type and length.
};

// Every option has a length of at least 2 that stays inside the data.
Parsed<std::vector<PppOption>> ParsePppOptions(Bytes data);

// A code, an identifier, the length and the data.
ByteVector BuildPppPacket(uint8_t code, uint8_t identifier, Bytes data);

// What a check concluded of a received Configure packet. Of a request: how we answer it. Of the
// peer's Nak or Reject of our request: Ack when its terms are taken, Nak or Reject when we answer
// it in turn or cannot go on without what it refused. Malformed: it does not parse.
enum class Verdict : uint8_t { Ack, Nak, Reject, Malformed };

struct RequestAnswer {
  Verdict verdict = Verdict::Ack;
  ByteVector options;  // Of the Ack, Nak or Reject.
};

struct LcpRequestCheck {
  RequestAnswer answer;
  std::optional<uint16_t> peer_mru;
  PeerAuthentication peer_authentication = PeerAuthentication::None;
};

// `fresh_magic` replaces a Magic-Number equal to ours. Answers longer than `limit` are refused.
Parsed<LcpRequestCheck> LCP_Configure_Req_Check(Bytes options, uint32_t own_magic,
                                                uint32_t fresh_magic, size_t limit);

// The options of a Configure-Nak to send back, when the peer's Nak echoed our magic number.
Parsed<std::optional<ByteVector>> LCP_Configure_Nak_Check(Bytes options, uint32_t own_magic,
                                                          uint32_t fresh_magic);

struct IpcpAddresses {
  efi::Ipv4Address address;
  efi::Ipv4Address primary_dns;
  efi::Ipv4Address secondary_dns;
};

struct IpcpRequestCheck {
  RequestAnswer answer;  // Ack or Reject.
  std::optional<efi::Ipv4Address> address;
  std::optional<efi::Ipv4Address> primary_dns;
  std::optional<efi::Ipv4Address> secondary_dns;
  bool zero_address = false;
};

Parsed<IpcpRequestCheck> NCP_Configure_Req_Check(Bytes options, size_t limit);

// Takes over the values that the peer's Nak names; the other options come back to be rejected.
Parsed<ByteVector> NCP_Configure_Nak_Check(Bytes options, IpcpAddresses& addresses, size_t limit);

struct IpcpRejects {
  bool address = false;
  bool primary_dns = false;
  bool secondary_dns = false;
};
Parsed<IpcpRejects> NCP_IP_Configure_Reject_Check(Bytes options);

// The options of our LCP request: the MRU when its flag is set, and the magic number unless it
// is 0 (no magic number).
ByteVector LcpRequestOptions(std::optional<uint16_t> mru, uint32_t magic_number);

// The options of our IPCP request: the address, and each DNS server whose flag is set.
ByteVector IpcpRequestOptions(const IpcpAddresses& addresses, bool primary_dns, bool secondary_dns);

struct ChapChallenge {
  uint8_t identifier = 0;
  Bytes value;
};
Parsed<ChapChallenge> ParseChapChallenge(const PppPacket& packet);

// MD5 over the identifier, the password and the challenge, then the name.
ByteVector BuildChapResponse(const ChapChallenge& challenge, std::string_view password,
                             std::string_view name);
ByteVector BuildPapRequest(uint8_t identifier, std::string_view name, std::string_view password);
