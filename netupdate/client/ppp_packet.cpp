#include "netupdate/client/ppp_packet.h"

#include <algorithm>
#include <bit>

#include "platform/byte_reader.h"
#include "platform/byte_writer.h"
#include "platform/secret.h"

namespace {

struct [[gnu::packed]] PacketHead {
  uint8_t code;
  uint8_t identifier;
  uint16_t length;  // Big-endian, with this head.
};
static_assert(sizeof(PacketHead) == kPppPacketHeadSize);

constexpr uint8_t kCompressedIpProtocol = 0x21;
constexpr size_t kOptionHeadSize = 2;
constexpr size_t kMruOptionSize = 4;
constexpr size_t kMagicOptionSize = 6;
constexpr size_t kAddressOptionSize = 6;
constexpr size_t kAuthenticationOptionMinimum = 4;

class AnswerBuffer {
 public:
  explicit AnswerBuffer(size_t limit) : limit_(limit) {}

  bool Add(Bytes option) {
    if (option.size() > limit_ - bytes_.size()) return false;
    bytes_.insert(bytes_.end(), option.begin(), option.end());
    return true;
  }
  bool Empty() const { return bytes_.empty(); }
  ByteVector Take() { return std::move(bytes_); }

 private:
  size_t limit_;
  ByteVector bytes_;
};

// The number suggested to a peer whose Magic-Number collides with ours. The clock-based draw can
// repeat ours within one tick, and a suggestion equal to it (or zero, which no peer may use) would
// keep the collision going, so such a draw is stepped on until it differs from both.
uint32_t SuggestedMagic(uint32_t own_magic, uint32_t drawn) {
  while (drawn == own_magic || drawn == 0) drawn = drawn * 1664525u + 1013904223u;
  return drawn;
}

ByteVector MagicOption(uint32_t magic) {
  ByteWriter out;
  out.Write(std::to_underlying(LcpOption::MagicNumber))
      .Write(static_cast<uint8_t>(kMagicOptionSize))
      .WriteBigEndian(magic);
  return out.Take();
}

ByteVector AddressOption(IpcpOption type, const efi::Ipv4Address& address) {
  ByteWriter out;
  out.Write(std::to_underlying(type))
      .Write(static_cast<uint8_t>(kAddressOptionSize))
      .Write(address);
  return out.Take();
}

std::optional<efi::Ipv4Address> AddressValue(const PppOption& option) {
  if (option.whole.size() != kAddressOptionSize) return {};
  return ReadAt<efi::Ipv4Address>(option.value).value_or(efi::Ipv4Address{});
}

std::optional<uint32_t> MagicValue(const PppOption& option) {
  if (option.whole.size() != kMagicOptionSize) return {};
  return ByteReader{option.value}.ReadBigEndian<uint32_t>().value_or(0);
}

}  // namespace

Parsed<PppPacket> ParsePppPacket(Bytes payload) {
  ByteReader in{payload};
  PppPacket packet;
  const auto first = in.Peek<uint8_t>();
  if (!first) return Refuse("PPP packet too short\n");
  if (*first == kCompressedIpProtocol) {
    packet.protocol = std::to_underlying(PppProtocol::Ip);
    return packet;
  }
  packet.protocol = in.ReadBigEndian<uint16_t>().value_or(0);
  if (packet.protocol == std::to_underlying(PppProtocol::Ip)) return packet;
  const auto head = in.Peek<PacketHead>();
  if (!head) return Refuse("PPP packet too short\n");
  const uint16_t length = std::byteswap(head->length);
  const auto whole = in.Take(length);
  if (length < kPppPacketHeadSize || !whole) return Refuse("PPP packet length wrong\n");
  packet.code = head->code;
  packet.identifier = head->identifier;
  packet.packet = *whole;
  packet.data = whole->subspan(kPppPacketHeadSize);
  return packet;
}

Parsed<std::vector<PppOption>> ParsePppOptions(Bytes data) {
  std::vector<PppOption> options;
  ByteReader in{data};
  while (!in.AtEnd()) {
    const size_t start = in.Position();
    const auto type = in.Read<uint8_t>();
    const auto length = in.Read<uint8_t>();
    if (!type || !length || *length < kOptionHeadSize ||
        in.Skip(*length - kOptionHeadSize) != Status::Success)
      return Refuse("PPP option length wrong\n");
    const Bytes whole = data.subspan(start, *length);
    options.push_back({*type, whole.subspan(kOptionHeadSize), whole});
  }
  return options;
}

ByteVector BuildPppPacket(uint8_t code, uint8_t identifier, Bytes data) {
  ByteWriter out;
  out.Write(PacketHead{code, identifier,
                       std::byteswap(static_cast<uint16_t>(kPppPacketHeadSize + data.size()))})
      .WriteBytes(data);
  return out.Take();
}

Parsed<LcpRequestCheck> LCP_Configure_Req_Check(Bytes data, uint32_t own_magic,
                                                uint32_t fresh_magic, size_t limit) {
  const auto options = ParsePppOptions(data);
  if (!options) return std::unexpected{options.error()};
  LcpRequestCheck check;
  AnswerBuffer nak{limit}, reject{limit};
  bool fits = true;
  for (const PppOption& option : *options) {
    switch (LcpOption{option.type}) {
      case LcpOption::Mru:
        if (option.whole.size() != kMruOptionSize) {
          fits &= reject.Add(option.whole);
          break;
        }
        check.peer_mru = ByteReader{option.value}.ReadBigEndian<uint16_t>().value_or(0);
        break;
      case LcpOption::Accm:
      case LcpOption::Pfc:
      case LcpOption::Acfc:
      case LcpOption::Fcs: break;
      case LcpOption::AuthenticationProtocol: {
        const uint16_t protocol = ByteReader{option.value}.ReadBigEndian<uint16_t>().value_or(0);
        if (protocol == std::to_underlying(PppProtocol::Chap)) {
          check.peer_authentication = PeerAuthentication::Chap;
        } else if (protocol == std::to_underlying(PppProtocol::Pap) &&
                   option.whole.size() == kAuthenticationOptionMinimum) {
          check.peer_authentication = PeerAuthentication::Pap;
        } else {
          ByteWriter ours;
          ours.Write(std::to_underlying(LcpOption::AuthenticationProtocol))
              .Write(static_cast<uint8_t>(kAuthenticationOptionMinimum))
              .WriteBigEndian(std::to_underlying(PppProtocol::Pap));
          fits &= nak.Add(ours.View());
        }
        break;
      }
      case LcpOption::MagicNumber: {
        const auto magic = MagicValue(option);
        if (!magic)
          fits &= reject.Add(option.whole);
        else if (*magic == own_magic)
          fits &= nak.Add(MagicOption(SuggestedMagic(own_magic, fresh_magic)));
        break;
      }
      default: fits &= reject.Add(option.whole); break;
    }
  }
  if (!fits) return Refuse("LCP answer too long\n");
  if (!nak.Empty())
    check.answer = {Verdict::Nak, nak.Take()};
  else if (!reject.Empty())
    check.answer = {Verdict::Reject, reject.Take()};
  else
    check.answer = {Verdict::Ack, ToVector(data)};
  return check;
}

Parsed<std::optional<ByteVector>> LCP_Configure_Nak_Check(Bytes data, uint32_t own_magic,
                                                          uint32_t fresh_magic) {
  const auto options = ParsePppOptions(data);
  if (!options) return std::unexpected{options.error()};
  for (const PppOption& option : *options) {
    if (LcpOption{option.type} == LcpOption::MagicNumber && MagicValue(option) == own_magic)
      return std::optional{MagicOption(SuggestedMagic(own_magic, fresh_magic))};
  }
  return std::optional<ByteVector>{};
}

Parsed<IpcpRequestCheck> NCP_Configure_Req_Check(Bytes data, size_t limit) {
  const auto options = ParsePppOptions(data);
  if (!options) return std::unexpected{options.error()};
  IpcpRequestCheck check;
  AnswerBuffer reject{limit};
  bool fits = true;
  for (const PppOption& option : *options) {
    const auto address = AddressValue(option);
    switch (IpcpOption{option.type}) {
      case IpcpOption::IpAddress:
        if (!address)
          fits &= reject.Add(option.whole);
        else if (address->IsZero())
          check.zero_address = true;
        else
          check.address = address;
        break;
      // A server of 0.0.0.0 is no server.
      case IpcpOption::PrimaryDns:
      case IpcpOption::SecondaryDns: {
        auto& server = IpcpOption{option.type} == IpcpOption::PrimaryDns ? check.primary_dns
                                                                         : check.secondary_dns;
        if (!address || address->IsZero())
          fits &= reject.Add(option.whole);
        else
          server = address;
        break;
      }
      default: fits &= reject.Add(option.whole); break;
    }
  }
  if (!fits) return Refuse("IPCP answer too long\n");
  if (!reject.Empty())
    check.answer = {Verdict::Reject, reject.Take()};
  else
    check.answer = {Verdict::Ack, ToVector(data)};
  return check;
}

Parsed<ByteVector> NCP_Configure_Nak_Check(Bytes data, IpcpAddresses& addresses, size_t limit) {
  const auto options = ParsePppOptions(data);
  if (!options) return std::unexpected{options.error()};
  AnswerBuffer reject{limit};
  IpcpAddresses taken = addresses;
  bool fits = true;
  for (const PppOption& option : *options) {
    const auto address = AddressValue(option);
    if (!address) {
      fits &= reject.Add(option.whole);
      continue;
    }
    switch (IpcpOption{option.type}) {
      case IpcpOption::IpAddress: taken.address = *address; break;
      case IpcpOption::PrimaryDns: taken.primary_dns = *address; break;
      case IpcpOption::SecondaryDns: taken.secondary_dns = *address; break;
      default: fits &= reject.Add(option.whole); break;
    }
  }
  if (!fits) return Refuse("IPCP answer too long\n");
  addresses = taken;
  return reject.Take();
}

Parsed<IpcpRejects> NCP_IP_Configure_Reject_Check(Bytes data) {
  const auto options = ParsePppOptions(data);
  if (!options) return std::unexpected{options.error()};
  IpcpRejects rejects;
  for (const PppOption& option : *options) {
    switch (IpcpOption{option.type}) {
      case IpcpOption::IpAddress: rejects.address = true; break;
      case IpcpOption::PrimaryDns: rejects.primary_dns = true; break;
      case IpcpOption::SecondaryDns: rejects.secondary_dns = true; break;
      default: break;
    }
  }
  return rejects;
}

ByteVector LcpRequestOptions(std::optional<uint16_t> mru, uint32_t magic_number) {
  ByteWriter out;
  if (mru) {
    out.Write(std::to_underlying(LcpOption::Mru))
        .Write(static_cast<uint8_t>(kMruOptionSize))
        .WriteBigEndian(*mru);
  }
  if (magic_number) out.WriteBytes(MagicOption(magic_number));
  return out.Take();
}

ByteVector IpcpRequestOptions(const IpcpAddresses& addresses, bool primary_dns,
                              bool secondary_dns) {
  ByteWriter out;
  out.WriteBytes(AddressOption(IpcpOption::IpAddress, addresses.address));
  if (primary_dns) out.WriteBytes(AddressOption(IpcpOption::PrimaryDns, addresses.primary_dns));
  if (secondary_dns)
    out.WriteBytes(AddressOption(IpcpOption::SecondaryDns, addresses.secondary_dns));
  return out.Take();
}

Parsed<ChapChallenge> ParseChapChallenge(const PppPacket& packet) {
  ByteReader in{packet.data};
  const auto size = in.Read<uint8_t>();
  const auto value = size ? in.Take(*size) : Result<Bytes>{Status::InvalidParameter};
  if (!value || value->empty()) return Refuse("CHAP challenge length wrong\n");
  return ChapChallenge{packet.identifier, *value};
}

ByteVector BuildChapResponse(const ChapChallenge& challenge, std::string_view password,
                             std::string_view name) {
  ByteVector hashed;
  hashed.push_back(challenge.identifier);
  hashed.insert(hashed.end(), password.begin(), password.end());
  hashed.insert(hashed.end(), challenge.value.begin(), challenge.value.end());
  const Md5Digest digest = Md5(hashed);
  Wipe(hashed);

  ByteWriter data;
  data.Write(static_cast<uint8_t>(digest.size())).Write(digest).WriteBytes(ElementBytes(name));
  return BuildPppPacket(std::to_underlying(ChapCode::Response), challenge.identifier, data.View());
}

ByteVector BuildPapRequest(uint8_t identifier, std::string_view name, std::string_view password) {
  ByteWriter data;
  data.Write(static_cast<uint8_t>(name.size()))
      .WriteBytes(ElementBytes(name))
      .Write(static_cast<uint8_t>(password.size()))
      .WriteBytes(ElementBytes(password));
  ByteVector packet =
      BuildPppPacket(std::to_underlying(PapCode::AuthenticateRequest), identifier, data.View());
  ByteVector staged = data.Take();
  Wipe(staged);
  return packet;
}
