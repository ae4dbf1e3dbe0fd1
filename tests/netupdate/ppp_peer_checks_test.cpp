// The PPPoE interface as a concentrator and its PPP peer meet it on the wire, and as a calling
// driver meets its slots: frames that the scripted peer adds to or takes from its usual answers.
#include <bit>
#include <functional>

#include "platform/byte_writer.h"
#include "platform/protocol.h"
#include "tests/netupdate/pppoe_fixture.h"

namespace test_net {
namespace {

constexpr MacBytes kSecondConcentrator{0x02, 0x00, 0x5E, 0x00, 0x00, 0x02};

class PppPeerTest : public PppoeTest {
 protected:
  void SetUp() override {
    PppoeTest::SetUp();
    network.ethernet = [this](Bytes frame) {
      std::vector<ByteVector> answers = peer.Answer(frame);
      if (edit) edit(frame, answers);
      return answers;
    };
  }

  // The PPP packets of one protocol that the client sent, in order.
  std::vector<PppPacket> ClientSent(PppProtocol protocol) const {
    std::vector<PppPacket> packets;
    for (const ByteVector& reply : peer.replies) {
      const auto packet = ParsePppPacket(reply);
      if (packet && packet->protocol == std::to_underlying(protocol)) packets.push_back(*packet);
    }
    return packets;
  }

  // The client's answer to the peer's packet of this identifier, other than its own requests.
  std::optional<PppPacket> AnswerTo(PppProtocol protocol, uint8_t identifier) const {
    for (const PppPacket& packet : ClientSent(protocol))
      if (packet.identifier == identifier && packet.code != 1) return packet;
    return std::nullopt;
  }

  // A whole connection, then the client's answer to the peer's packet of this identifier.
  std::optional<PppPacket> ConnectedAnswerTo(PppProtocol protocol, uint8_t identifier) {
    EXPECT_EQ(Connect(), Status::Success);
    return AnswerTo(protocol, identifier);
  }

  static std::optional<PppPacket> SessionPacket(Bytes frame) {
    const auto parsed = PPPOE_Check_Packet(frame);
    if (!parsed ||
        std::byteswap(parsed->header.ether_type) != std::to_underlying(EtherType::Session))
      return std::nullopt;
    const auto packet = ParsePppPacket(parsed->payload);
    if (!packet) return std::nullopt;
    return *packet;
  }

  static std::optional<PppoeFrame> DiscoveryFrame(Bytes frame, PppoeCode code) {
    const auto parsed = PPPOE_Check_Packet(frame);
    if (!parsed || parsed->header.code != std::to_underlying(code) ||
        std::byteswap(parsed->header.ether_type) != std::to_underlying(EtherType::Discovery))
      return std::nullopt;
    return *parsed;
  }

  // The magic number of the client's first LCP request.
  uint32_t OwnMagic() const {
    const auto options = ParsePppOptions(peer.lcp_requests.at(0).data);
    for (const PppOption& option : options.value())
      if (option.type == 5)
        return uint32_t{option.value[0]} << 24 | option.value[1] << 16 | option.value[2] << 8 |
               option.value[3];
    ADD_FAILURE() << "no magic number";
    return 0;
  }

  // What the test does to the peer's answers to one of the client's frames.
  std::function<void(Bytes frame, std::vector<ByteVector>& answers)> edit;
};

ByteVector Concat(std::initializer_list<ByteVector> parts) {
  ByteVector all;
  for (const ByteVector& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

struct OfferCase {
  const char* name;
  uint16_t session_id = 0;
  bool broadcast = false;
  std::string_view service = "BIOS";
  bool host_uniq = true;
  bool ac_name = true;
  bool error_tag = false;
  bool bad_tag = false;
};

// Offers that the client must pass over: each goes out for every PADI, so discovery runs out.
TEST_F(PppPeerTest, UnfitOffersAreIgnoredUntilThePadisRunOut) {
  const OfferCase cases[] = {
      {.name = "session id", .session_id = 0x0100},  {.name = "broadcast", .broadcast = true},
      {.name = "service", .service = "OTHER"},       {.name = "no host-uniq", .host_uniq = false},
      {.name = "no ac-name", .ac_name = false},      {.name = "error tag", .error_tag = true},
      {.name = "tag past the end", .bad_tag = true},
  };
  for (const OfferCase& offer : cases) {
    SCOPED_TRACE(offer.name);
    network.sent_frames.clear();
    peer = PppoePeer{};
    peer.offers = false;
    edit = [&](Bytes frame, std::vector<ByteVector>& answers) {
      const auto padi = DiscoveryFrame(frame, PppoeCode::Padi);
      if (!padi) return;
      const uint32_t uniq = ParseDiscoveryTags(padi->payload).value().host_uniq.value_or(0);
      PppoeFrameBuilder pado{offer.broadcast ? kBroadcastMac : padi->header.source,
                             kConcentratorMac, EtherType::Discovery, PppoeCode::Pado,
                             offer.session_id};
      EXPECT_EQ(pado.PPPOE_Add_Tag(PppoeTag::ServiceName, ElementBytes(offer.service)),
                Status::Success);
      if (offer.ac_name)
        EXPECT_EQ(pado.PPPOE_Add_Tag(PppoeTag::AcName, ElementBytes(std::string_view{"ac"})),
                  Status::Success);
      if (offer.host_uniq)
        EXPECT_EQ(pado.PPPOE_Add_Tag(PppoeTag::HostUniq, AsBytes(uniq)), Status::Success);
      if (offer.error_tag)
        EXPECT_EQ(pado.PPPOE_Add_Tag(PppoeTag::GenericError, ElementBytes(std::string_view{"x"})),
                  Status::Success);
      if (offer.bad_tag) pado.AddPayload(ByteVector{0x01, 0x02, 0x00, 0x32, 'a'});
      answers.push_back(pado.Take());
    };
    ASSERT_EQ(Init(), Status::Success);
    EXPECT_EQ(net.pppoe->Discovery(net.pppoe, service), Status::Unsupported);
    EXPECT_EQ(Sent(PppoeCode::Padi).size(), 6u);
    EXPECT_TRUE(Sent(PppoeCode::Padr).empty());
    EXPECT_EQ(net.pppoe->PPPOE_Stop(net.pppoe, service), Status::Success);
  }
}

// A second concentrator answers the same PADI: the first offer taken is the one kept.
TEST_F(PppPeerTest, ASecondConcentratorsOfferIsDropped) {
  edit = [&](Bytes frame, std::vector<ByteVector>& answers) {
    if (!DiscoveryFrame(frame, PppoeCode::Padi) || answers.empty()) return;
    ByteVector second = answers[0];
    std::ranges::copy(kSecondConcentrator, second.begin() + 6);
    answers.push_back(second);
  };
  ASSERT_EQ(Connect(), Status::Success);
  const auto padrs = Sent(PppoeCode::Padr);
  ASSERT_EQ(padrs.size(), 1u);
  EXPECT_EQ(padrs[0].header.destination, kConcentratorMac);
  const auto* record = LocateProtocol<VelkPppoeData>();
  ASSERT_NE(record, nullptr);
  EXPECT_TRUE(std::ranges::equal(record->ServerAddress, kConcentratorMac));
}

// A concentrator that offers but never confirms: six PADRs, each with the cookie, then failure.
TEST_F(PppPeerTest, AnUnconfirmedRequestIsSentSixTimesThenDiscoveryFails) {
  edit = [&](Bytes frame, std::vector<ByteVector>& answers) {
    if (DiscoveryFrame(frame, PppoeCode::Padr)) answers.clear();
  };
  ASSERT_EQ(Init(), Status::Success);
  EXPECT_EQ(net.pppoe->Discovery(net.pppoe, service), Status::Unsupported);
  const auto padrs = Sent(PppoeCode::Padr);
  ASSERT_EQ(padrs.size(), 6u);
  for (const PppoeFrame& padr : padrs) {
    EXPECT_EQ(padr.header.destination, kConcentratorMac);
    EXPECT_EQ(padr.header.session_id, 0);
    const auto tags = ParseDiscoveryTags(padr.payload);
    ASSERT_TRUE(tags && tags->ac_cookie && tags->host_uniq);
    EXPECT_TRUE(std::ranges::equal(*tags->ac_cookie, peer.cookie));
  }
  // A fresh Host-Uniq for every packet of the discovery.
  EXPECT_NE(ParseDiscoveryTags(padrs[0].payload)->host_uniq,
            ParseDiscoveryTags(padrs[1].payload)->host_uniq);
}

struct LcpCase {
  const char* name;
  std::function<ByteVector(uint32_t own_magic)> options;
  uint8_t code;
  std::function<void(Bytes data, uint32_t own_magic)> check;
};

ByteVector Mru(uint16_t mru) { return {1, 4, static_cast<uint8_t>(mru >> 8), uint8_t(mru)}; }
ByteVector Magic(uint32_t magic) {
  return {5, 6, uint8_t(magic >> 24), uint8_t(magic >> 16), uint8_t(magic >> 8), uint8_t(magic)};
}

// The peer's LCP Configure-Request, sent in Req-Sent before its usual one, gets the answer that
// the options call for.
TEST_F(PppPeerTest, ThePeersLcpOptionsGetTheirAnswer) {
  const auto same = [](ByteVector expected) {
    return [expected](Bytes data, uint32_t) { EXPECT_EQ(ToVector(data), expected); };
  };
  const ByteVector pap{3, 4, 0xC0, 0x23};
  const ByteVector chap{3, 5, 0xC2, 0x23, 5};
  const ByteVector quality{4, 8, 0xC0, 0x25, 0, 0, 0, 10};
  const ByteVector odd_auth{3, 4, 0xC0, 0x25};
  const ByteVector unknown{13, 3, 1};
  const LcpCase cases[] = {
      {"mru, magic, pap", [&](uint32_t) { return Concat({Mru(1480), Magic(0x01020304), pap}); }, 2,
       same(Concat({Mru(1480), Magic(0x01020304), pap}))},
      {"chap with md5", [&](uint32_t) { return Concat({chap, Magic(0x01020304)}); }, 2,
       same(Concat({chap, Magic(0x01020304)}))},
      {"quality and an unknown protocol", [&](uint32_t) { return Concat({quality, odd_auth}); }, 3,
       same(pap)},
      {"unknown option", [&](uint32_t) { return Concat({Mru(1480), unknown}); }, 4, same(unknown)},
      {"our own magic", [](uint32_t own) { return Magic(own); }, 3,
       [](Bytes data, uint32_t own) {
         ASSERT_EQ(data.size(), 6u);
         EXPECT_EQ(data[0], 5);
         EXPECT_EQ(data[1], 6);
         EXPECT_NE(ToVector(data), Magic(own));
       }},
  };
  for (const LcpCase& test : cases) {
    SCOPED_TRACE(test.name);
    network.sent_frames.clear();
    peer = PppoePeer{};
    edit = [&](Bytes frame, std::vector<ByteVector>& answers) {
      const auto packet = SessionPacket(frame);
      if (!packet || packet->protocol != std::to_underlying(PppProtocol::Lcp) ||
          packet->code != 1 || peer.lcp_requests.size() != 1)
        return;
      answers.insert(
          answers.begin(),
          peer.Session(PppProtocol::Lcp, BuildPppPacket(1, 0x90, test.options(OwnMagic()))));
    };
    const auto answer = ConnectedAnswerTo(PppProtocol::Lcp, 0x90);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->code, test.code);
    test.check(answer->data, OwnMagic());
    EXPECT_EQ(net.pppoe->PPPOE_Stop(net.pppoe, service), Status::Success);
  }
}

// Once LCP is open: an unknown code is answered with a Code-Reject carrying it, an unknown protocol
// with a Protocol-Reject, a Discard-Request with nothing.
TEST_F(PppPeerTest, AnOpenLinkRejectsWhatItDoesNotKnow) {
  const ByteVector odd_code = BuildPppPacket(14, 0x91, ByteVector{1, 2, 3});
  const ByteVector odd_protocol = BuildPppPacket(1, 0x92, {});
  bool sent = false;
  edit = [&](Bytes frame, std::vector<ByteVector>& answers) {
    const auto packet = SessionPacket(frame);
    if (sent || !packet || packet->protocol != std::to_underlying(PppProtocol::Pap)) return;
    sent = true;
    answers.insert(
        answers.begin(),
        {peer.Session(PppProtocol::Lcp, odd_code), peer.Session(PppProtocol{0x8057}, odd_protocol),
         peer.Session(PppProtocol::Lcp, BuildPppPacket(11, 0x93, ByteVector{0, 0, 0, 0}))});
  };
  ASSERT_EQ(Connect(), Status::Success);
  ASSERT_TRUE(sent);
  const auto code_reject = AnswerTo(PppProtocol::Lcp, 0x91);
  ASSERT_TRUE(code_reject);
  EXPECT_EQ(code_reject->code, 7);
  EXPECT_EQ(ToVector(code_reject->data), odd_code);
  const auto protocol_reject = AnswerTo(PppProtocol::Lcp, 0x92);
  ASSERT_TRUE(protocol_reject);
  EXPECT_EQ(protocol_reject->code, 8);
  EXPECT_EQ(ToVector(protocol_reject->data), Concat({{0x80, 0x57}, odd_protocol}));
  EXPECT_FALSE(AnswerTo(PppProtocol::Lcp, 0x93));
}

// A challenge that arrives while LCP is still negotiating gets no response; the one after it does.
TEST_F(PppPeerTest, AChallengeBeforeTheLinkOpensIsNotAnswered) {
  peer.authentication = PeerAuthentication::Chap;
  edit = [&](Bytes frame, std::vector<ByteVector>& answers) {
    const auto packet = SessionPacket(frame);
    if (!packet || packet->protocol != std::to_underlying(PppProtocol::Lcp) || packet->code != 1 ||
        peer.lcp_requests.size() != 1)
      return;
    ByteVector challenge{16};
    challenge.resize(17, 0xAA);
    answers.insert(answers.begin(),
                   peer.Session(PppProtocol::Chap, BuildPppPacket(1, 0x55, challenge)));
  };
  ASSERT_EQ(Connect(), Status::Success);
  EXPECT_FALSE(AnswerTo(PppProtocol::Chap, 0x55));
  const auto responses = ClientSent(PppProtocol::Chap);
  ASSERT_EQ(responses.size(), 1u);
  EXPECT_EQ(responses[0].code, 2);
}

// The Authenticate-Request goes out only after the client acknowledged the peer's LCP request
// and the peer acknowledged the client's.
TEST_F(PppPeerTest, NothingOfPapIsSentBeforeTheLinkIsOpen) {
  ASSERT_EQ(Connect(), Status::Success);
  bool acked = false;
  for (const ByteVector& reply : peer.replies) {
    const auto packet = ParsePppPacket(reply);
    ASSERT_TRUE(packet);
    if (packet->protocol == std::to_underlying(PppProtocol::Lcp) && packet->code == 2) acked = true;
    if (packet->protocol == std::to_underlying(PppProtocol::Pap)) {
      EXPECT_TRUE(acked);
      // Name length, name, password length, password.
      EXPECT_EQ(ToVector(packet->data), Concat({{4}, Text("user"), {9}, Text("s3cret-Pw")}));
      break;
    }
  }
}

struct IpcpCase {
  const char* name;
  ByteVector options;
  uint8_t code;
  ByteVector data;
};

// The peer's IPCP Configure-Request, sent before its usual one once PAP succeeds.
TEST_F(PppPeerTest, ThePeersIpcpOptionsGetTheirAnswer) {
  const ByteVector address{3, 6, 10, 0, 0, 1};
  const ByteVector no_dns{129, 6, 0, 0, 0, 0};
  const ByteVector no_second_dns{131, 6, 0, 0, 0, 0};
  const ByteVector named_dns{129, 6, 192, 0, 2, 1};
  const ByteVector compression{2, 6, 0x00, 0x2D, 0x0F, 0x01};
  const IpcpCase cases[] = {
      {"address", address, 2, address},
      {"address and dns", Concat({address, named_dns}), 2, Concat({address, named_dns})},
      {"empty dns", Concat({address, no_dns}), 4, no_dns},
      {"empty second dns", Concat({address, no_second_dns}), 4, no_second_dns},
      {"compression", Concat({address, compression}), 4, compression},
  };
  for (const IpcpCase& test : cases) {
    SCOPED_TRACE(test.name);
    network.sent_frames.clear();
    peer = PppoePeer{};
    bool sent = false;
    edit = [&](Bytes frame, std::vector<ByteVector>& answers) {
      const auto packet = SessionPacket(frame);
      if (sent || !packet || packet->protocol != std::to_underlying(PppProtocol::Pap) ||
          answers.size() < 2)
        return;
      sent = true;
      answers.insert(answers.begin() + 1,
                     peer.Session(PppProtocol::Ipcp, BuildPppPacket(1, 0xA0, test.options)));
    };
    const auto answer = ConnectedAnswerTo(PppProtocol::Ipcp, 0xA0);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->code, test.code);
    EXPECT_EQ(ToVector(answer->data), test.data);
    EXPECT_EQ(local, kAssignedAddress);
    EXPECT_EQ(net.pppoe->PPPOE_Stop(net.pppoe, service), Status::Success);
  }
}

// The peer ends the link in each phase: the client acknowledges with the request's identifier,
// the session fails, and stopping still ends the PPPoE session with a PADT.
TEST_F(PppPeerTest, APeersTerminateRequestEndsEachPhase) {
  for (const PppProtocol phase : {PppProtocol::Lcp, PppProtocol::Pap, PppProtocol::Ipcp}) {
    SCOPED_TRACE(std::to_underlying(phase));
    network.sent_frames.clear();
    peer = PppoePeer{};
    peer.terminate_at = phase;
    std::optional<uint8_t> terminate_id;
    edit = [&](Bytes, std::vector<ByteVector>& answers) {
      for (const ByteVector& answer : answers) {
        const auto packet = SessionPacket(answer);
        if (packet && packet->protocol == std::to_underlying(PppProtocol::Lcp) && packet->code == 5)
          terminate_id = packet->identifier;
      }
    };
    ASSERT_EQ(Init(), Status::Success);
    ASSERT_EQ(net.pppoe->Discovery(net.pppoe, service), Status::Success);
    // In Req-Sent a Terminate-Request is acknowledged and the negotiation goes on; after that it
    // ends the link.
    const Status session = net.pppoe->Session(net.pppoe, service, &local, &dns);
    if (phase == PppProtocol::Lcp)
      EXPECT_EQ(session, Status::Success);
    else
      EXPECT_NE(session, Status::Success);
    ASSERT_TRUE(terminate_id);
    const auto ack = AnswerTo(PppProtocol::Lcp, *terminate_id);
    ASSERT_TRUE(ack);
    EXPECT_EQ(ack->code, 6);
    EXPECT_EQ(net.pppoe->PPPOE_Stop(net.pppoe, service), Status::Success);
    const auto padts = Sent(PppoeCode::Padt);
    ASSERT_EQ(padts.size(), 1u);
    EXPECT_EQ(padts[0].header.session_id, kWireSessionId);
    EXPECT_EQ(padts[0].header.destination, kConcentratorMac);
  }
}

// Stop at each point of the connection: a PADT exactly when a PPPoE session exists, and the record
// disabled once it carried IP.
TEST_F(PppPeerTest, StopEndsTheSessionAtEveryPoint) {
  enum class Point { Initialised, Discovered, Failed, Opened };
  for (const Point point : {Point::Initialised, Point::Discovered, Point::Failed, Point::Opened}) {
    SCOPED_TRACE(static_cast<int>(point));
    network.sent_frames.clear();
    peer = PppoePeer{};
    if (point == Point::Failed) peer.password = "other";
    ASSERT_EQ(Init(), Status::Success);
    if (point != Point::Initialised)
      ASSERT_EQ(net.pppoe->Discovery(net.pppoe, service), Status::Success);
    if (point == Point::Failed)
      EXPECT_EQ(net.pppoe->Session(net.pppoe, service, &local, &dns), Status::InvalidParameter);
    if (point == Point::Opened)
      ASSERT_EQ(net.pppoe->Session(net.pppoe, service, &local, &dns), Status::Success);
    EXPECT_EQ(net.pppoe->PPPOE_Stop(net.pppoe, service), Status::Success);
    EXPECT_EQ(Sent(PppoeCode::Padt).size(), point == Point::Initialised ? 0u : 1u);
    if (point == Point::Opened) {
      const auto* record = LocateProtocol<VelkPppoeData>();
      ASSERT_NE(record, nullptr);
      EXPECT_EQ(record->Enabled, 0);
    }
  }
}

// The slots in orders a driver may call them.
TEST_F(PppPeerTest, SlotsCalledOutOfOrder) {
  PPPOE_SERVICE* none = nullptr;
  EXPECT_EQ(net.pppoe->PPPOEInit(net.pppoe, nullptr, &none, &config), Status::Aborted);
  ASSERT_EQ(Init(), Status::Success);
  // No session yet.
  EXPECT_EQ(net.pppoe->Session(net.pppoe, service, &local, &dns), Status::NotReady);
  EXPECT_TRUE(network.sent_frames.empty());
  ASSERT_EQ(net.pppoe->Discovery(net.pppoe, service), Status::Success);
  ASSERT_EQ(net.pppoe->Session(net.pppoe, service, &local, &dns), Status::Success);
  // Installing again keeps the interfaces the driver holds.
  const NetworkInterfaces before = net;
  InstallNetworkProtocols();
  EXPECT_EQ(OpenedNetworkInterfaces().pppoe, before.pppoe);
  EXPECT_EQ(OpenedNetworkInterfaces().dns, before.dns);
  EXPECT_EQ(net.pppoe->PPPOE_Stop(net.pppoe, service), Status::Success);
}

}  // namespace
}  // namespace test_net
