#include "tests/netupdate/pppoe_peer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <deque>

#include "platform/byte_reader.h"
#include "platform/byte_writer.h"

namespace test_net {

namespace {

constexpr uint8_t kChapMd5 = 5;
constexpr uint8_t kChallengeId = 0x77;

// The peer's tags are few and short: one that does not fit is a fault of the test.
void Tag(Status added) { EXPECT_EQ(added, Status::Success); }

ByteVector AddressOption(IpcpOption type, const efi::Ipv4Address& address) {
  ByteWriter out;
  out.Write(std::to_underlying(type)).Write(uint8_t{6}).Write(address);
  return out.Take();
}

}  // namespace

ByteVector PppoePeer::Session(PppProtocol protocol, Bytes packet) const {
  PppoeFrameBuilder frame{client_, kConcentratorMac, EtherType::Session, PppoeCode::Session,
                          kWireSessionId};
  const uint16_t wire = std::byteswap(std::to_underlying(protocol));
  frame.AddPayload(AsBytes(wire));
  frame.AddPayload(packet);
  return frame.Take();
}

std::vector<ByteVector> PppoePeer::Answer(Bytes bytes) {
  const auto frame = PPPOE_Check_Packet(bytes);
  if (!frame) return {};
  client_ = frame->header.source;
  if (std::byteswap(frame->header.ether_type) == std::to_underlying(EtherType::Discovery))
    return Discovery(*frame);
  kept_.push_back(ToVector(frame->payload));
  const auto packet = ParsePppPacket(kept_.back());
  if (!packet) return {};
  ByteWriter reply;
  reply.WriteBigEndian(packet->protocol).WriteBytes(packet->packet);
  replies.push_back(reply.Take());
  return Ppp(*packet);
}

std::vector<ByteVector> PppoePeer::Discovery(const PppoeFrame& frame) {
  const DiscoveryTags tags = ParseDiscoveryTags(frame.payload).value_or(DiscoveryTags{});
  const uint32_t uniq = tags.host_uniq.value_or(0) ^ host_uniq_flip;
  switch (PppoeCode{frame.header.code}) {
    case PppoeCode::Padi: {
      ++padis;
      if (!offers) return {};
      PppoeFrameBuilder pado{client_, kConcentratorMac, EtherType::Discovery, PppoeCode::Pado, 0};
      Tag(pado.PPPOE_Add_Tag(PppoeTag::ServiceName, ElementBytes(std::string_view{"OTHER"})));
      Tag(pado.PPPOE_Add_Tag(PppoeTag::ServiceName, ElementBytes(std::string_view{"BIOS"})));
      if (offer_ac_name)
        Tag(pado.PPPOE_Add_Tag(PppoeTag::AcName, ElementBytes(std::string_view{"ac"})));
      Tag(pado.PPPOE_Add_Tag(PppoeTag::HostUniq, AsBytes(uniq)));
      Tag(pado.PPPOE_Add_Tag(PppoeTag::AcCookie, cookie));
      return {pado.Take()};
    }
    case PppoeCode::Padr: {
      padrs.push_back(ToVector(frame.payload));
      PppoeFrameBuilder pads{client_, confirm_from.value_or(kConcentratorMac), EtherType::Discovery,
                             PppoeCode::Pads, kWireSessionId};
      Tag(pads.PPPOE_Add_Tag(PppoeTag::ServiceName, ElementBytes(confirmed_service)));
      Tag(pads.PPPOE_Add_Tag(PppoeTag::HostUniq, AsBytes(uniq)));
      return {pads.Take()};
    }
    case PppoeCode::Padt: ++padts; return {};
    default: return {};
  }
}

std::vector<ByteVector> PppoePeer::StartIpcp() {
  const ByteVector options = AddressOption(IpcpOption::IpAddress, kPeerAddress);
  return {Session(PppProtocol::Ipcp, BuildPppPacket(1, ++identifier_, options))};
}

std::vector<ByteVector> PppoePeer::Ppp(const PppPacket& packet) {
  std::vector<ByteVector> out;
  const auto answer = [&](PppProtocol protocol, uint8_t code, Bytes data) {
    out.push_back(Session(protocol, BuildPppPacket(code, packet.identifier, data)));
  };
  // Configure-Request and Authenticate-Request share the code.
  const auto lost = std::ranges::find(lose_request, PppProtocol{packet.protocol});
  if (lost != lose_request.end() && packet.code == std::to_underlying(PppCode::ConfigureRequest)) {
    lose_request.erase(lost);
    return out;
  }
  if (terminate_at == PppProtocol{packet.protocol} &&
      packet.code == std::to_underlying(PppCode::ConfigureRequest)) {
    terminate_at.reset();
    out.push_back(Session(PppProtocol::Lcp, BuildPppPacket(5, ++identifier_, {})));
    return out;
  }
  switch (PppProtocol{packet.protocol}) {
    case PppProtocol::Lcp:
      if (packet.code == std::to_underlying(PppCode::ConfigureRequest)) {
        lcp_requests.push_back(packet);
        answer(PppProtocol::Lcp, std::to_underlying(PppCode::ConfigureAck), packet.data);
        if (std::exchange(lcp_request_sent_, true)) return out;
        ByteWriter options;
        options.Write(uint8_t{1}).Write(uint8_t{4}).WriteBigEndian(uint16_t{1480});
        if (authentication == PeerAuthentication::Pap)
          options.Write(uint8_t{3}).Write(uint8_t{4}).WriteBigEndian(uint16_t{0xC023});
        if (authentication == PeerAuthentication::Chap)
          options.Write(uint8_t{3})
              .Write(uint8_t{5})
              .WriteBigEndian(uint16_t{0xC223})
              .Write(kChapMd5);
        options.Write(uint8_t{5}).Write(uint8_t{6}).WriteBigEndian(kPeerMagic);
        if (malformed_request_first) {
          const ByteVector past_the_end{1, 10, 0x05};
          out.push_back(Session(PppProtocol::Lcp, BuildPppPacket(1, ++identifier_, past_the_end)));
        }
        out.push_back(Session(PppProtocol::Lcp, BuildPppPacket(1, ++identifier_, options.View())));
      } else if (packet.code == std::to_underlying(PppCode::ConfigureAck)) {
        if (authentication == PeerAuthentication::Chap) {
          ByteWriter data;
          data.Write(static_cast<uint8_t>(challenge_.size()))
              .WriteBytes(challenge_)
              .WriteBytes(ElementBytes(std::string_view{"peer"}));
          out.push_back(Session(PppProtocol::Chap, BuildPppPacket(1, kChallengeId, data.View())));
        } else if (authentication == PeerAuthentication::None) {
          return StartIpcp();
        }
      }
      return out;
    case PppProtocol::Pap: {
      ByteReader in{packet.data};
      const auto name_length = in.Read<uint8_t>().value_or(0);
      const auto sent_name = in.Take(name_length).value_or(Bytes{});
      const auto password_length = in.Read<uint8_t>().value_or(0);
      const auto sent_password = in.Take(password_length).value_or(Bytes{});
      const bool good = std::ranges::equal(sent_name, ElementBytes(name)) &&
                        std::ranges::equal(sent_password, ElementBytes(password));
      answer(PppProtocol::Pap, good ? 2 : 3, {});
      if (good) std::ranges::move(StartIpcp(), std::back_inserter(out));
      return out;
    }
    case PppProtocol::Chap: {
      ByteVector hashed{kChallengeId};
      hashed.insert(hashed.end(), password.begin(), password.end());
      hashed.insert(hashed.end(), challenge_.begin(), challenge_.end());
      const Md5Digest expected = Md5(hashed);
      ByteReader in{packet.data};
      const auto size = in.Read<uint8_t>().value_or(0);
      const Bytes value = in.Take(size).value_or(Bytes{});
      const bool good = packet.identifier == kChallengeId && std::ranges::equal(value, expected) &&
                        std::ranges::equal(in.Rest(), ElementBytes(name));
      answer(PppProtocol::Chap, good ? 3 : 4, {});
      if (good) std::ranges::move(StartIpcp(), std::back_inserter(out));
      return out;
    }
    case PppProtocol::Ipcp: {
      if (packet.code != std::to_underlying(PppCode::ConfigureRequest)) return out;
      ipcp_requests.push_back(ToVector(packet.data));
      const auto options = ParsePppOptions(packet.data);
      if (!options) return out;
      if (reject_address) {
        answer(PppProtocol::Ipcp, 4, AddressOption(IpcpOption::IpAddress, {}));
        return out;
      }
      const ByteVector wanted = [] {
        ByteWriter all;
        all.WriteBytes(AddressOption(IpcpOption::IpAddress, kAssignedAddress))
            .WriteBytes(AddressOption(IpcpOption::PrimaryDns, kPeerDns))
            .WriteBytes(AddressOption(IpcpOption::SecondaryDns, kPeerSecondDns));
        return all.Take();
      }();
      const bool agreed = std::ranges::equal(packet.data, wanted);
      answer(PppProtocol::Ipcp, agreed ? 2 : 3, agreed ? packet.data : Bytes{wanted});
      return out;
    }
    default: return out;
  }
}

}  // namespace test_net
