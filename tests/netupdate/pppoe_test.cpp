#include <gmock/gmock.h>

#include <bit>

#include "netupdate/client/pppoe_service.h"
#include "platform/byte_reader.h"
#include "platform/protocol.h"
#include "tests/netupdate/pppoe_fixture.h"

namespace test_net {
namespace {

using testing::HasSubstr;
using testing::Not;

TEST_F(PppoeTest, PapThroughToTheSessionRecord) {
  ASSERT_EQ(Connect(), Status::Success);
  EXPECT_EQ(local, kAssignedAddress);
  EXPECT_EQ(dns, kPeerDns);

  // The first PADI: Service-Name "BIOS" and Host-Uniq 1, least significant byte first.
  const auto padis = Sent(PppoeCode::Padi);
  ASSERT_FALSE(padis.empty());
  const ByteVector padi_payload{0x01, 0x01, 0, 4, 'B', 'I', 'O', 'S', 0x01, 0x03, 0, 4, 1, 0, 0, 0};
  EXPECT_EQ(ToVector(padis[0].payload), padi_payload);
  EXPECT_EQ(padis[0].header.destination, kBroadcastMac);
  // The cookie comes back byte for byte.
  ASSERT_EQ(peer.padrs.size(), 1u);
  const auto padr = ParseDiscoveryTags(peer.padrs[0]);
  ASSERT_TRUE(padr && padr->ac_cookie);
  EXPECT_TRUE(std::ranges::equal(*padr->ac_cookie, peer.cookie));

  // Our LCP request: 14 bytes, MRU 1492 and a magic number.
  ASSERT_FALSE(peer.lcp_requests.empty());
  const PppPacket& request = peer.lcp_requests[0];
  EXPECT_EQ(request.packet.size(), 14u);
  EXPECT_EQ(ToVector(request.data.first(4)), (ByteVector{1, 4, 0x05, 0xD4}));

  // The first IPCP request names the peer's address and empty DNS servers; the Nak's values follow.
  ASSERT_EQ(peer.ipcp_requests.size(), 2u);
  EXPECT_EQ(peer.ipcp_requests[0],
            (ByteVector{3, 6, 10, 0, 0, 1, 129, 6, 0, 0, 0, 0, 131, 6, 0, 0, 0, 0}));
  EXPECT_EQ(peer.ipcp_requests[1],
            (ByteVector{3, 6, 100, 64, 1, 2, 129, 6, 192, 0, 2, 53, 131, 6, 192, 0, 2, 54}));

  const auto* record = LocateProtocol<VelkPppoeData>();
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->Enabled, 1);
  EXPECT_TRUE(std::ranges::equal(record->ServerAddress, kConcentratorMac));
  EXPECT_TRUE(std::ranges::equal(record->ClientAddress, fake::Network::kCardMac));
  EXPECT_EQ(record->EtherType, 0x8864);
  EXPECT_EQ(record->VersionType, 0x11);
  EXPECT_EQ(record->SessionId, kWireSessionId);
  EXPECT_EQ(record->PppProtocol, 0x0021);

  // The configuration names what discovery settled on, until the session ends.
  const auto text = [](const uint8_t* bytes, uint32_t length) {
    return std::string_view{reinterpret_cast<const char*>(bytes), bytes ? length : 0};
  };
  EXPECT_EQ(text(config.ServiceName, config.ServiceNameLength), "BIOS");
  EXPECT_EQ(text(config.ACName, config.ACNameLength), "ac");
  EXPECT_TRUE(std::ranges::equal(Bytes{config.ACCookie, config.ACCookieLength}, peer.cookie));

  EXPECT_EQ(net.pppoe->PPPOE_Stop(net.pppoe, service), Status::Success);
  EXPECT_EQ(record->Enabled, 0);
  EXPECT_EQ(config.ACName, nullptr);
  EXPECT_EQ(config.ACCookie, nullptr);
  EXPECT_EQ(peer.padts, 1u);
  EXPECT_EQ(network.LiveChildren(), 0u);
  EXPECT_EQ(network.UnrecycledReceives(), 0u);
}

TEST_F(PppoeTest, ChapAnswersWithTheDigestAndOpensIpcp) {
  peer.authentication = PeerAuthentication::Chap;
  ASSERT_EQ(Connect(), Status::Success);
  EXPECT_EQ(local, kAssignedAddress);
  const auto response = std::ranges::find_if(peer.replies, [](const ByteVector& r) {
    return r.size() > 2 && r[0] == 0xC2 && r[1] == 0x23;
  });
  ASSERT_NE(response, peer.replies.end());
  EXPECT_EQ(response->size(), 2u + 21u + peer.name.size());
}

// A peer that asks for no authentication: IPCP comes up with the link.
TEST_F(PppoeTest, WithoutAuthenticationIpcpFollowsTheLink) {
  peer.authentication = PeerAuthentication::None;
  uint64_t took = 0;
  ASSERT_EQ(TimedSession(took), Status::Success);
  EXPECT_LE(took, Seconds(2));
  EXPECT_EQ(local, kAssignedAddress);
  EXPECT_EQ(dns, kPeerDns);
}

TEST_F(PppoeTest, AWrongPasswordFailsAndTheNextAttemptWorks) {
  for (const auto authentication : {PeerAuthentication::Pap, PeerAuthentication::Chap}) {
    SCOPED_TRACE(static_cast<int>(authentication));
    peer = {};
    peer.authentication = authentication;
    ASSERT_EQ(Init("user", "wrong-Pw"), Status::Success);
    ASSERT_EQ(net.pppoe->Discovery(net.pppoe, service), Status::Success);
    const uint64_t start = firmware.clock.Now();
    EXPECT_EQ(net.pppoe->Session(net.pppoe, service, &local, &dns), Status::InvalidParameter);
    EXPECT_LT(firmware.clock.Now() - start, Seconds(2));
    EXPECT_EQ(net.pppoe->PPPOE_Stop(net.pppoe, service), Status::Success);

    peer = {};
    peer.authentication = authentication;
    EXPECT_EQ(Connect(), Status::Success);
    EXPECT_EQ(net.pppoe->PPPOE_Stop(net.pppoe, service), Status::Success);
  }
  // Each session filled the one record again.
  EXPECT_EQ(LocateHandles<VelkPppoeData>().size(), 1u);
  EXPECT_THAT(firmware.debug_log, HasSubstr("PAP_FAIL"));
  EXPECT_THAT(firmware.debug_log, HasSubstr("CHAP_FAIL"));
}

// A refusal that the card hands over while the request is still going out, as a busy machine's
// receive notification can, is not forgotten: the session fails at once, with one request sent.
TEST_F(PppoeTest, ARefusalThatArrivesDuringTheRequestIsHeard) {
  for (const auto authentication : {PeerAuthentication::Pap, PeerAuthentication::Chap}) {
    SCOPED_TRACE(static_cast<int>(authentication));
    peer = {};
    peer.authentication = authentication;
    const uint16_t answered = std::to_underlying(
        authentication == PeerAuthentication::Pap ? PppProtocol::Pap : PppProtocol::Chap);
    size_t requests = 0;
    network.ethernet = [&](Bytes frame) {
      std::vector<ByteVector> answers = peer.Answer(frame);
      const bool authenticating = frame.size() > 22 && (frame[20] << 8 | frame[21]) == answered &&
                                  frame[22] == (authentication == PeerAuthentication::Pap ? 1 : 2);
      if (!authenticating) return answers;
      ++requests;
      for (ByteVector& answer : answers) network.Deliver(std::move(answer));
      (void)service->mnp->Poll(service->mnp.get());  // NotReady once the answers are taken.
      return std::vector<ByteVector>{};
    };
    ASSERT_EQ(Init("user", "wrong-Pw"), Status::Success);
    ASSERT_EQ(net.pppoe->Discovery(net.pppoe, service), Status::Success);
    const uint64_t start = firmware.clock.Now();
    EXPECT_EQ(net.pppoe->Session(net.pppoe, service, &local, &dns), Status::InvalidParameter);
    EXPECT_LT(firmware.clock.Now() - start, Seconds(2));
    EXPECT_EQ(requests, 1u);
    EXPECT_EQ(net.pppoe->PPPOE_Stop(net.pppoe, service), Status::Success);
  }
}

TEST_F(PppoeTest, NoPasswordReachesTheDebugOutput) {
  for (const auto authentication : {PeerAuthentication::Pap, PeerAuthentication::Chap}) {
    peer = {};
    peer.authentication = authentication;
    ASSERT_EQ(Connect(), Status::Success);
    ASSERT_EQ(net.pppoe->PPPOE_Stop(net.pppoe, service), Status::Success);
  }
  EXPECT_THAT(firmware.debug_log, HasSubstr("PAP Send Authentication"));
  EXPECT_THAT(firmware.debug_log, Not(HasSubstr(peer.password)));
  std::string hex;  // As a trace of the bytes would show it.
  for (const char c : peer.password.substr(0, 4)) hex += Format(std::string_view{"%02x "}, c);
  EXPECT_THAT(firmware.debug_log, Not(HasSubstr(hex)));
}

TEST_F(PppoeTest, ALongAccountIsRefusedBeforeAnythingIsSent) {
  EXPECT_EQ(Init(std::string(33, 'a')), Status::InvalidParameter);
  EXPECT_EQ(Init("user", std::string(33, 'p')), Status::InvalidParameter);
  EXPECT_TRUE(network.sent_frames.empty());
  EXPECT_EQ(Init(std::string(32, 'a'), std::string(32, 'p')), Status::Success);
}

TEST_F(PppoeTest, DiscoveryIgnoresUnfitOffersAndGivesUpAfterSixPadis) {
  const struct {
    const char* name;
    std::function<void(PppoePeer&)> script;
    size_t padis;
  } cases[] = {
      {"NoConcentrator", [](PppoePeer& p) { p.offers = false; }, 6},
      {"NoAcName", [](PppoePeer& p) { p.offer_ac_name = false; }, 6},
      // Host-Uniq is four bytes, all of which must match.
      {"OtherHostUniq", [](PppoePeer& p) { p.host_uniq_flip = 0x01000000; }, 6},
      {"ConfirmedByAnother", [](PppoePeer& p) { p.confirm_from = MacBytes{2, 0, 0, 0, 0, 9}; }, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    peer = {};
    c.script(peer);
    ASSERT_EQ(Init(), Status::Success);
    const uint64_t start = firmware.clock.Now();
    EXPECT_EQ(net.pppoe->Discovery(net.pppoe, service), Status::Unsupported);
    EXPECT_LE(firmware.clock.Now() - start, Seconds(4));
    EXPECT_EQ(peer.padis, c.padis);
  }
  peer = {};
  EXPECT_EQ(Connect(), Status::Success);
}

TEST_F(PppoeTest, AConfirmationOfAnotherServiceIsAnsweredWithPadt) {
  peer.confirmed_service = "OTHER";
  ASSERT_EQ(Init(), Status::Success);
  EXPECT_EQ(net.pppoe->Discovery(net.pppoe, service), Status::Unsupported);
  EXPECT_EQ(peer.padts, 1u);
}

// Our request is acknowledged first, so the malformed request finds the link in Ack-Rcvd.
TEST_F(PppoeTest, AMalformedRequestInAckRcvdIsDroppedAndOnlyAnAckedOneOpensTheLink) {
  peer.malformed_request_first = true;
  ASSERT_EQ(Connect(), Status::Success);
  EXPECT_EQ(peer.lcp_requests.size(), 1u);
  const auto lcp_code = [](const ByteVector& reply) {
    return reply.size() > 2 && reply[0] == 0xC0 && reply[1] == 0x21 ? reply[2] : 0;
  };
  // Nothing answers the malformed request; the Ack of the good one comes before the PAP request.
  const auto acks = std::ranges::count_if(peer.replies, [&](const ByteVector& reply) {
    return lcp_code(reply) == std::to_underlying(PppCode::ConfigureAck);
  });
  EXPECT_EQ(acks, 1);
  const auto first_pap = std::ranges::find_if(
      peer.replies, [](const ByteVector& reply) { return reply[0] == 0xC0 && reply[1] == 0x23; });
  const auto ack = std::ranges::find_if(peer.replies, [&](const ByteVector& reply) {
    return lcp_code(reply) == std::to_underlying(PppCode::ConfigureAck);
  });
  EXPECT_LT(ack, first_pap);
}

TEST_F(PppoeTest, ARejectedAddressEndsTheSession) {
  peer.reject_address = true;
  uint64_t took = 0;
  EXPECT_EQ(TimedSession(took), Status::Unsupported);
  EXPECT_LE(took, Seconds(1));
  EXPECT_THAT(firmware.debug_log, HasSubstr("IPCP_FAIL"));
}

TEST_F(PppoeTest, TheConcentratorsPadtEndsTheSessionAtOnce) {
  ASSERT_EQ(Init(), Status::Success);
  ASSERT_EQ(net.pppoe->Discovery(net.pppoe, service), Status::Success);
  network.ethernet = nullptr;
  // A discovery frame, while the session runs: only the chosen concentrator's is heeded.
  const auto padt = [](const MacBytes& from) {
    return PppoeFrameBuilder{fake::Network::kCardMac, from, EtherType::Discovery, PppoeCode::Padt,
                             kWireSessionId}
        .Take();
  };
  network.Deliver(padt(MacBytes{2, 0, 0, 0, 0, 9}));
  network.Deliver(padt(kConcentratorMac));
  const uint64_t start = firmware.clock.Now();
  EXPECT_EQ(net.pppoe->Session(net.pppoe, service, &local, &dns), Status::Unsupported);
  EXPECT_LE(firmware.clock.Now() - start, Seconds(1));
  EXPECT_THAT(firmware.debug_log, HasSubstr("PADT not from the chosen concentrator"));
}

// The peer ends the link while we authenticate, or while IPCP negotiates: after our
// Terminate-Ack no PAP or IPCP request follows, and the session ends at once.
TEST_F(PppoeTest, NothingOfAuthenticationOrIpcpFollowsTheLinksEnd) {
  for (const PppProtocol at : {PppProtocol::Pap, PppProtocol::Ipcp}) {
    SCOPED_TRACE(std::to_underlying(at));
    peer = {};
    peer.terminate_at = at;
    uint64_t took = 0;
    EXPECT_EQ(TimedSession(took), Status::Unsupported);
    EXPECT_LE(took, Seconds(1));
    // Whatever the client might still send in the next periods goes out now.
    for (int i = 0; i < 8; ++i) firmware.clock.Advance(kPppoeRetryPeriod);
    const auto is = [](const ByteVector& reply, uint16_t protocol, uint8_t code) {
      return reply.size() > 2 && (reply[0] << 8 | reply[1]) == protocol && reply[2] == code;
    };
    const auto ack = std::ranges::find_if(peer.replies, [&](const ByteVector& reply) {
      return is(reply, 0xC021, std::to_underlying(PppCode::TerminateAck));
    });
    ASSERT_NE(ack, peer.replies.end());
    EXPECT_TRUE(std::none_of(ack, peer.replies.end(), [&](const ByteVector& reply) {
      return is(reply, 0xC023, 1) || is(reply, 0x8021, 1);
    }));
    EXPECT_EQ(net.pppoe->PPPOE_Stop(net.pppoe, service), Status::Success);
  }
}

// One connection at a time: a new PPPOEInit ends the open session as PPPOE_Stop does.
TEST_F(PppoeTest, ASecondInitEndsTheOpenSessionAsStopDoes) {
  ASSERT_EQ(Connect(), Status::Success);
  const auto* record = LocateProtocol<VelkPppoeData>();
  ASSERT_NE(record, nullptr);
  ASSERT_EQ(record->Enabled, 1);
  PPPOE_SERVICE* first = service;
  ASSERT_EQ(Init(), Status::Success);
  EXPECT_EQ(peer.padts, 1u);
  EXPECT_EQ(record->Enabled, 0);
  EXPECT_EQ(net.pppoe->Session(net.pppoe, first, &local, &dns), Status::InvalidParameter);
  peer = {};
  ASSERT_EQ(net.pppoe->Discovery(net.pppoe, service), Status::Success);
  EXPECT_EQ(net.pppoe->Session(net.pppoe, service, &local, &dns), Status::Success);
  EXPECT_EQ(record->Enabled, 1);
  EXPECT_EQ(LocateHandles<VelkPppoeData>().size(), 1u);
}

// A service that PPPOE_Stop or a later PPPOEInit ended is refused by every slot, unread.
TEST_F(PppoeTest, AnEndedServiceIsRefusedByEverySlot) {
  ASSERT_EQ(Connect(), Status::Success);
  PPPOE_SERVICE* stopped = service;
  ASSERT_EQ(net.pppoe->PPPOE_Stop(net.pppoe, stopped), Status::Success);
  ASSERT_EQ(Init(), Status::Success);
  PPPOE_SERVICE* replaced = service;
  ASSERT_EQ(Init(), Status::Success);
  for (PPPOE_SERVICE* ended : {stopped, replaced}) {
    EXPECT_EQ(net.pppoe->Session(net.pppoe, ended, &local, &dns), Status::InvalidParameter);
    EXPECT_EQ(net.pppoe->Discovery(net.pppoe, ended), Status::InvalidParameter);
    EXPECT_EQ(net.pppoe->PPPOE_Stop(net.pppoe, ended), Status::InvalidParameter);
  }
  EXPECT_THAT(firmware.debug_log, HasSubstr("Session refused: no PPPoE service"));
  EXPECT_EQ(net.pppoe->PPPOE_Stop(net.pppoe, service), Status::Success);
}

// The managed network refuses to go back to discovery frames: the session still ends (PADT, the
// record disabled, the service gone), and only then is the failure reported.
TEST_F(PppoeTest, AFailedReconfigureAtStopStillEndsTheSession) {
  ASSERT_EQ(Connect(), Status::Success);
  const auto* record = LocateProtocol<VelkPppoeData>();
  ASSERT_NE(record, nullptr);
  firmware.faults.Fail("Mnp.Configure", Status::DeviceError, 0, 1);
  EXPECT_EQ(net.pppoe->PPPOE_Stop(net.pppoe, service), Status::DeviceError);
  EXPECT_EQ(peer.padts, 1u);
  EXPECT_EQ(record->Enabled, 0);
  EXPECT_EQ(network.LiveChildren(), 0u);
  EXPECT_EQ(net.pppoe->Session(net.pppoe, service, &local, &dns), Status::InvalidParameter);
  EXPECT_THAT(firmware.debug_log, HasSubstr("Change Discovery Mode = "));
}

TEST_F(PppoeTest, ARequestLostOnTheLinkIsSentAgain) {
  const struct {
    const char* name;
    PppProtocol lost;
  } cases[] = {{"Lcp", PppProtocol::Lcp}, {"Pap", PppProtocol::Pap}, {"Ipcp", PppProtocol::Ipcp}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    peer = {};
    peer.lose_request = {c.lost};
    const uint64_t start = firmware.clock.Now();
    EXPECT_EQ(Connect(), Status::Success);
    EXPECT_LE(firmware.clock.Now() - start, Seconds(8));
    EXPECT_TRUE(peer.lose_request.empty());
    EXPECT_EQ(net.pppoe->PPPOE_Stop(net.pppoe, service), Status::Success);
  }
}

TEST_F(PppoeTest, ASilentPeerEndsTheSessionInBoundedTime) {
  ASSERT_EQ(Init(), Status::Success);
  ASSERT_EQ(net.pppoe->Discovery(net.pppoe, service), Status::Success);
  network.ethernet = nullptr;
  const uint64_t start = firmware.clock.Now();
  EXPECT_EQ(net.pppoe->Session(net.pppoe, service, &local, &dns), Status::Timeout);
  EXPECT_LE(firmware.clock.Now() - start, kPppPhaseWait + Seconds(1));
}

TEST_F(PppoeTest, OpenedLinkAnswersEchoWithTheMagicItSent) {
  ASSERT_EQ(Connect(), Status::Success);
  const uint32_t magic =
      *ByteReader{peer.lcp_requests[0].data.subspan(6)}.ReadBigEndian<uint32_t>();
  const size_t before = peer.replies.size();
  const auto deliver = [&](PppProtocol protocol, ByteVector packet) {
    network.Deliver(peer.Session(protocol, packet));
    for (int i = 0; i < 3; ++i) (void)service->mnp->Poll(service->mnp.get());  // NotReady: idle.
  };
  deliver(PppProtocol::Lcp, BuildPppPacket(9, 0x21, ByteVector{0, 0, 0, 0, 'h', 'i'}));
  ASSERT_EQ(peer.replies.size(), before + 1);
  const ByteVector echo = peer.replies.back();
  EXPECT_EQ(echo[2], 10);  // Echo-Reply.
  EXPECT_EQ(*ByteReader{Bytes{echo}.subspan(6)}.ReadBigEndian<uint32_t>(), magic);

  // Packets that do not fit their frame are dropped unanswered.
  ByteVector long_echo = BuildPppPacket(9, 0x22, ByteVector{0, 0, 0, 0});
  long_echo[3] = 200;
  deliver(PppProtocol::Lcp, long_echo);
  deliver(PppProtocol::Lcp, BuildPppPacket(9, 0x23, ByteVector{1, 2}));  // Echo without magic.
  deliver(PppProtocol::Chap, BuildPppPacket(1, 0x24, ByteVector{40, 1, 2, 3}));
  EXPECT_EQ(peer.replies.size(), before + 1);

  // Nor is a frame of another sender.
  ByteVector stranger = peer.Session(PppProtocol::Lcp, BuildPppPacket(9, 0x26, ByteVector(4)));
  stranger[11] ^= 1;
  network.Deliver(stranger);
  for (int i = 0; i < 3; ++i) (void)service->mnp->Poll(service->mnp.get());  // NotReady: idle.
  EXPECT_EQ(peer.replies.size(), before + 1);
  EXPECT_THAT(firmware.debug_log, HasSubstr("Packet not from expected server"));

  // An unknown protocol gets a Protocol-Reject that names it.
  deliver(PppProtocol{0x8057}, BuildPppPacket(1, 0x25, ByteVector{}));
  ASSERT_EQ(peer.replies.size(), before + 2);
  const ByteVector reject = peer.replies.back();
  EXPECT_EQ(ToVector(Bytes{reject}.first(3)), (ByteVector{0xC0, 0x21, 8}));
  EXPECT_EQ(ToVector(Bytes{reject}.subspan(6, 2)), (ByteVector{0x80, 0x57}));
}

}  // namespace
}  // namespace test_net
