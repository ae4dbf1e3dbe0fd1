// Every cell of the PPP state tables: a packet of each code, made to draw each verdict from its
// check, delivered in each state of an open session, and each event raised in each state. Each
// case names what goes out, by protocol (L for LCP, I for IPCP, C for CHAP) and code, and the
// state that follows.
#include "platform/byte_writer.h"
#include "tests/netupdate/pppoe_fixture.h"

namespace test_net {
namespace {

using enum PppState;

// What the peer sends, by what its check concludes where the code has a check.
enum class Packet {
  RequestAcked,         // Configure-Request that we acknowledge.
  RequestNaked,         // ... whose options we Nak.
  RequestRejected,      // ... whose options we reject.
  RequestMalformed,     // ... whose option runs past the packet.
  ConfigureAck,         // Of our last request.
  AckOfAnotherRequest,  // ... with another identifier.
  AckOfOtherOptions,    // ... with our identifier but options we did not send.
  NakOfAnotherRequest,
  RejectOfAnotherRequest,
  NakTaken,     // Configure-Nak whose terms we take.
  NakAnswered,  // ... that we answer: LCP's looped magic number, IPCP's unknown option.
  NakMalformed,
  RejectTaken,      // Configure-Reject of options we can do without: IPCP's DNS server.
  RejectOfAddress,  // IPCP's Configure-Reject of our address.
  RejectMalformed,
  TerminateRequest,
  TerminateAck,
  CodeReject,
  ProtocolReject,
  EchoRequest,
  EchoReply,
  DiscardRequest,
  UnknownCode,
};

struct Case {
  const char* name;
  PppState state;
  Packet packet;
  std::string_view sent;  // "L2 L1": an LCP Configure-Ack, then an LCP Configure-Request.
  PppState next;
  std::optional<PppState> lcp_next = {};  // Of IPCP cases that move LCP too.
};

constexpr ByteVector Option(std::initializer_list<uint8_t> bytes) { return ByteVector(bytes); }

class PppStateTableTest : public PppoeTest {
 protected:
  void SetUp() override {
    PppoeTest::SetUp();
    ASSERT_EQ(Connect(), Status::Success);
    network.ethernet = nullptr;  // The peer says only what the cases say.
  }

  ByteVector PacketOf(PppProtocol protocol, Packet packet) const {
    const bool lcp = protocol == PppProtocol::Lcp;
    ByteWriter magic;
    magic.Write(uint8_t{5}).Write(uint8_t{6}).WriteBigEndian(service->ppp.lcp.magic_number);
    const auto build = [](PppCode code, Bytes data) {
      return BuildPppPacket(std::to_underlying(code), 0x5A, data);
    };
    // The peer's answers name our last request.
    const PppNegotiation& ours = lcp ? service->ppp.lcp.negotiation : service->ppp.ipcp.negotiation;
    const auto answer = [&](PppCode code, Bytes data, uint8_t other = 0) {
      return BuildPppPacket(std::to_underlying(code), ours.request_identifier + other, data);
    };
    using enum PppCode;
    switch (packet) {
      case Packet::RequestAcked:
        return build(ConfigureRequest,
                     lcp ? Option({1, 4, 0x05, 0xC8}) : Option({3, 6, 10, 0, 0, 1}));
      case Packet::RequestNaked: return build(ConfigureRequest, Option({3, 4, 0x12, 0x34}));
      case Packet::RequestRejected:
        return build(ConfigureRequest,
                     lcp ? Option({4, 4, 0xC0, 0x25}) : Option({129, 6, 0, 0, 0, 0}));
      case Packet::RequestMalformed: return build(ConfigureRequest, Option({1, 10, 5}));
      case Packet::ConfigureAck: return answer(ConfigureAck, ours.request_options);
      case Packet::AckOfAnotherRequest: return answer(ConfigureAck, ours.request_options, 1);
      case Packet::AckOfOtherOptions: return answer(ConfigureAck, Option({1, 4, 0x05, 0xDC}));
      case Packet::NakOfAnotherRequest:
        return answer(ConfigureNak, lcp ? magic.Take() : Option({3, 6, 100, 64, 1, 2}), 1);
      case Packet::RejectOfAnotherRequest:
        return answer(ConfigureReject, Option({3, 6, 0, 0, 0, 0}), 1);
      case Packet::NakTaken:
        return answer(ConfigureNak,
                      lcp ? Option({1, 4, 0x05, 0xDC}) : Option({3, 6, 100, 64, 1, 2}));
      case Packet::NakAnswered:
        return answer(ConfigureNak, lcp ? magic.Take() : Option({7, 6, 1, 2, 3, 4}));
      case Packet::NakMalformed: return answer(ConfigureNak, Option({3, 9, 1}));
      case Packet::RejectTaken:
        return answer(ConfigureReject,
                      lcp ? Option({7, 6, 1, 2, 3, 4}) : Option({129, 6, 0, 0, 0, 0}));
      case Packet::RejectOfAddress: return answer(ConfigureReject, Option({3, 6, 0, 0, 0, 0}));
      case Packet::RejectMalformed: return answer(ConfigureReject, Option({1, 0}));
      case Packet::TerminateRequest: return build(TerminateRequest, {});
      case Packet::TerminateAck: return build(TerminateAck, {});
      case Packet::CodeReject: return build(CodeReject, Option({12, 1, 0, 4}));
      case Packet::ProtocolReject: return build(ProtocolReject, Option({0x80, 0x57}));
      case Packet::EchoRequest: return build(EchoRequest, Option({0, 0, 0, 0, 'h', 'i'}));
      case Packet::EchoReply: return build(EchoReply, Option({0, 0, 0, 0}));
      case Packet::DiscardRequest: return build(DiscardRequest, Option({0, 0, 0, 0}));
      case Packet::UnknownCode: return BuildPppPacket(12, 0x5A, {});
    }
    return {};
  }

  // "L1 I2": the PPP packets that went out since `from`, by protocol and code.
  std::string SentSince(size_t from) const {
    std::string sent;
    for (size_t i = from; i < network.sent_frames.size(); ++i) {
      const auto frame = PPPOE_Check_Packet(network.sent_frames[i]);
      const auto packet = frame ? ParsePppPacket(frame->payload) : Refuse("");
      if (!packet) continue;
      const char letter = packet->protocol == std::to_underlying(PppProtocol::Lcp)    ? 'L'
                          : packet->protocol == std::to_underlying(PppProtocol::Ipcp) ? 'I'
                          : packet->protocol == std::to_underlying(PppProtocol::Chap) ? 'C'
                                                                                      : '?';
      if (!sent.empty()) sent += ' ';
      sent += letter + std::to_string(packet->code);
    }
    return sent;
  }

  void Deliver(PppProtocol protocol, Bytes packet) {
    network.Deliver(peer.Session(protocol, packet));
    for (int i = 0; i < 3; ++i) (void)service->mnp->Poll(service->mnp.get());  // NotReady: idle.
  }

  // Puts the link in the state; no restart of our own request comes between the cases.
  void Put(PppProtocol protocol, PppState state) {
    PppContext& ppp = service->ppp;
    ppp.lcp.negotiation.periods_waited = ppp.ipcp.negotiation.periods_waited = 0;
    ppp.lcp.LCPCurrentState = protocol == PppProtocol::Lcp ? state : Opened;
    ppp.ipcp.IPCPCurrentState = protocol == PppProtocol::Ipcp ? state : Opened;
  }

  // Puts the link in the case's state, delivers its packet and checks what follows.
  void Check(PppProtocol protocol, const Case& c) {
    SCOPED_TRACE(c.name);
    PppContext& ppp = service->ppp;
    Put(protocol, c.state);
    const size_t from = network.sent_frames.size();
    Deliver(protocol, PacketOf(protocol, c.packet));
    EXPECT_EQ(SentSince(from), c.sent);
    const PppState state =
        protocol == PppProtocol::Lcp ? ppp.lcp.LCPCurrentState : ppp.ipcp.IPCPCurrentState;
    EXPECT_EQ(std::to_underlying(state), std::to_underlying(c.next));
    if (protocol == PppProtocol::Ipcp) {
      EXPECT_EQ(std::to_underlying(ppp.lcp.LCPCurrentState),
                std::to_underlying(c.lcp_next.value_or(Opened)));
    }
  }
};

TEST_F(PppStateTableTest, Lcp) {
  using enum Packet;
  const Case cases[] = {
      {"ClosingDiscardsRequests", Closing, RequestAcked, "", Closing},
      {"ClosingDiscardsMalformed", Closing, RequestMalformed, "", Closing},
      {"ClosingDiscardsAck", Closing, ConfigureAck, "", Closing},
      {"ClosingDiscardsNak", Closing, NakTaken, "", Closing},
      {"ClosingDiscardsReject", Closing, RejectTaken, "", Closing},
      {"ClosingAcksTerminate", Closing, TerminateRequest, "L6", Closing},
      {"ClosingClosesOnTerminateAck", Closing, TerminateAck, "", Closed},
      {"ClosingClosesOnCodeReject", Closing, CodeReject, "", Closed},
      {"ClosingProtocolReject", Closing, ProtocolReject, "L7", Closing},
      {"ClosingDiscardsEcho", Closing, EchoRequest, "", Closing},
      {"ClosingEchoReply", Closing, EchoReply, "L7", Closing},
      {"ClosingDiscardRequest", Closing, DiscardRequest, "", Closing},
      {"ClosingUnknownCode", Closing, UnknownCode, "L7", Closing},

      {"StoppingDiscardsRequests", Stopping, RequestNaked, "", Stopping},
      {"StoppingDiscardsAck", Stopping, ConfigureAck, "", Stopping},
      {"StoppingDiscardsNak", Stopping, NakAnswered, "", Stopping},
      {"StoppingDiscardsReject", Stopping, RejectMalformed, "", Stopping},
      {"StoppingAcksTerminate", Stopping, TerminateRequest, "L6", Starting},
      {"StoppingStopsOnTerminateAck", Stopping, TerminateAck, "", Stopped},
      {"StoppingStopsOnCodeReject", Stopping, CodeReject, "", Stopped},
      {"StoppingProtocolReject", Stopping, ProtocolReject, "L7", Stopping},
      {"StoppingDiscardsEcho", Stopping, EchoRequest, "", Stopping},
      {"StoppingEchoReply", Stopping, EchoReply, "L7", Stopping},
      {"StoppingDiscardRequest", Stopping, DiscardRequest, "", Stopping},
      {"StoppingUnknownCode", Stopping, UnknownCode, "L7", Stopping},

      {"ReqSentAckedRequest", ReqSent, RequestAcked, "L2", AckSent},
      {"ReqSentNakedRequest", ReqSent, RequestNaked, "L3", ReqSent},
      {"ReqSentRejectedRequest", ReqSent, RequestRejected, "L4", ReqSent},
      {"ReqSentMalformedRequest", ReqSent, RequestMalformed, "", ReqSent},
      {"ReqSentAck", ReqSent, ConfigureAck, "", AckRcvd},
      {"ReqSentAckOfAnotherRequest", ReqSent, AckOfAnotherRequest, "", ReqSent},
      {"ReqSentAckOfOtherOptions", ReqSent, AckOfOtherOptions, "", ReqSent},
      {"ReqSentNakOfAnotherRequest", ReqSent, NakOfAnotherRequest, "", ReqSent},
      {"ReqSentRejectOfAnotherRequest", ReqSent, RejectOfAnotherRequest, "", ReqSent},
      {"ReqSentNakTaken", ReqSent, NakTaken, "", ReqSent},
      {"ReqSentNakLooped", ReqSent, NakAnswered, "L3 L1", ReqSent},
      {"ReqSentNakMalformed", ReqSent, NakMalformed, "", ReqSent},
      {"ReqSentRejectTaken", ReqSent, RejectTaken, "", ReqSent},
      {"ReqSentRejectMalformed", ReqSent, RejectMalformed, "", ReqSent},
      {"ReqSentAcksTerminate", ReqSent, TerminateRequest, "L6", ReqSent},
      {"ReqSentTerminateAck", ReqSent, TerminateAck, "", ReqSent},
      {"ReqSentStopsOnCodeReject", ReqSent, CodeReject, "", Stopped},
      {"ReqSentProtocolReject", ReqSent, ProtocolReject, "L7", ReqSent},
      {"ReqSentEcho", ReqSent, EchoRequest, "L10", ReqSent},
      {"ReqSentEchoReply", ReqSent, EchoReply, "L7", ReqSent},
      {"ReqSentDiscardRequest", ReqSent, DiscardRequest, "", ReqSent},
      {"ReqSentUnknownCode", ReqSent, UnknownCode, "L7", ReqSent},

      {"AckRcvdAckedRequestOpens", AckRcvd, RequestAcked, "L2", Opened},
      {"AckRcvdNakedRequest", AckRcvd, RequestNaked, "L3", AckRcvd},
      {"AckRcvdRejectedRequest", AckRcvd, RequestRejected, "L4", AckRcvd},
      {"AckRcvdMalformedRequestStays", AckRcvd, RequestMalformed, "", AckRcvd},
      {"AckRcvdAck", AckRcvd, ConfigureAck, "L1", ReqSent},
      {"AckRcvdAckOfAnotherRequest", AckRcvd, AckOfAnotherRequest, "", AckRcvd},
      {"AckRcvdNakTaken", AckRcvd, NakTaken, "L1", ReqSent},
      {"AckRcvdNakLooped", AckRcvd, NakAnswered, "L3", AckRcvd},
      {"AckRcvdNakMalformed", AckRcvd, NakMalformed, "", AckRcvd},
      {"AckRcvdRejectTaken", AckRcvd, RejectTaken, "L1", ReqSent},
      {"AckRcvdRejectMalformed", AckRcvd, RejectMalformed, "", AckRcvd},
      {"AckRcvdAcksTerminate", AckRcvd, TerminateRequest, "L6", ReqSent},
      {"AckRcvdTerminateAck", AckRcvd, TerminateAck, "", ReqSent},
      {"AckRcvdStopsOnCodeReject", AckRcvd, CodeReject, "", Stopped},
      {"AckRcvdProtocolReject", AckRcvd, ProtocolReject, "L7", AckRcvd},
      {"AckRcvdEcho", AckRcvd, EchoRequest, "L10", AckRcvd},
      {"AckRcvdEchoReply", AckRcvd, EchoReply, "L7", AckRcvd},
      {"AckRcvdDiscardRequest", AckRcvd, DiscardRequest, "", AckRcvd},
      {"AckRcvdUnknownCode", AckRcvd, UnknownCode, "L7", AckRcvd},

      {"AckSentAckedRequest", AckSent, RequestAcked, "L2", AckSent},
      {"AckSentNakedRequest", AckSent, RequestNaked, "L3", ReqSent},
      {"AckSentRejectedRequest", AckSent, RequestRejected, "L4", ReqSent},
      {"AckSentMalformedRequest", AckSent, RequestMalformed, "", AckSent},
      {"AckSentAckOpens", AckSent, ConfigureAck, "", Opened},
      {"AckSentAckOfAnotherRequest", AckSent, AckOfAnotherRequest, "", AckSent},
      {"AckSentAckOfOtherOptions", AckSent, AckOfOtherOptions, "", AckSent},
      {"AckSentAckOfAnotherRequest", AckSent, AckOfAnotherRequest, "", AckSent},
      {"AckSentAckOfOtherOptions", AckSent, AckOfOtherOptions, "", AckSent},
      {"AckSentNakOfAnotherRequest", AckSent, NakOfAnotherRequest, "", AckSent},
      {"AckSentNakTaken", AckSent, NakTaken, "L1", AckSent},
      {"AckSentNakLooped", AckSent, NakAnswered, "L3", AckSent},
      {"AckSentNakMalformed", AckSent, NakMalformed, "", AckSent},
      {"AckSentRejectTaken", AckSent, RejectTaken, "", AckSent},
      {"AckSentRejectMalformed", AckSent, RejectMalformed, "", AckSent},
      {"AckSentAcksTerminate", AckSent, TerminateRequest, "L6", ReqSent},
      {"AckSentTerminateAck", AckSent, TerminateAck, "", AckSent},
      {"AckSentStopsOnCodeReject", AckSent, CodeReject, "", Stopped},
      {"AckSentProtocolReject", AckSent, ProtocolReject, "L7", AckSent},
      {"AckSentEcho", AckSent, EchoRequest, "L10", AckSent},
      {"AckSentEchoReply", AckSent, EchoReply, "L7", AckSent},
      {"AckSentDiscardRequest", AckSent, DiscardRequest, "", AckSent},
      {"AckSentUnknownCode", AckSent, UnknownCode, "L7", AckSent},

      {"OpenedAckedRequest", Opened, RequestAcked, "L1 L2", AckSent},
      {"OpenedNakedRequest", Opened, RequestNaked, "L1 L3", ReqSent},
      {"OpenedRejectedRequest", Opened, RequestRejected, "L1 L4", ReqSent},
      {"OpenedMalformedRequest", Opened, RequestMalformed, "", Opened},
      {"OpenedAck", Opened, ConfigureAck, "L1", ReqSent},
      {"OpenedAckOfAnotherRequest", Opened, AckOfAnotherRequest, "", Opened},
      {"OpenedNakTaken", Opened, NakTaken, "L1", ReqSent},
      {"OpenedNakLooped", Opened, NakAnswered, "L3", Opened},
      {"OpenedNakMalformed", Opened, NakMalformed, "", Opened},
      {"OpenedRejectTaken", Opened, RejectTaken, "L1", ReqSent},
      {"OpenedRejectMalformed", Opened, RejectMalformed, "", Opened},
      {"OpenedAcksTerminate", Opened, TerminateRequest, "L6", Stopping},
      {"OpenedTerminateAck", Opened, TerminateAck, "L1", ReqSent},
      {"OpenedCodeReject", Opened, CodeReject, "L5", Stopping},
      {"OpenedProtocolReject", Opened, ProtocolReject, "L7", Opened},
      {"OpenedEcho", Opened, EchoRequest, "L10", Opened},
      {"OpenedEchoReply", Opened, EchoReply, "", Opened},
      {"OpenedDiscardRequest", Opened, DiscardRequest, "", Opened},
      {"OpenedUnknownCode", Opened, UnknownCode, "L7", Opened},

      {"ClosedIgnoresAll", Closed, RequestAcked, "", Closed},
      {"StoppedIgnoresAll", Stopped, TerminateRequest, "", Stopped},
  };
  for (const Case& c : cases) Check(PppProtocol::Lcp, c);
}

TEST_F(PppStateTableTest, Ipcp) {
  using enum Packet;
  const Case cases[] = {
      {"StoppingDiscardsRequest", Stopping, RequestAcked, "", Stopping},
      {"StoppingDiscardsAck", Stopping, ConfigureAck, "", Stopping},
      {"StoppingDiscardsCode10", Stopping, EchoReply, "", Stopping},
      {"StoppingDiscardsNak", Stopping, NakTaken, "", Stopping},
      // Stopping sends nothing, not even the request that the Reject would have asked for.
      {"StoppingRejectTakenStopsTheLink", Stopping, RejectTaken, "", Stopped, Stopped},
      {"StoppingRejectOfAddress", Stopping, RejectOfAddress, "", Stopping},
      {"StoppingRejectMalformed", Stopping, RejectMalformed, "", Stopping},
      {"StoppingAcksTerminate", Stopping, TerminateRequest, "I6", Starting, Starting},
      {"StoppingTerminateAckStopsTheLink", Stopping, TerminateAck, "", Stopped, Stopped},
      {"StoppingCodeReject", Stopping, CodeReject, "I7", Stopping},

      {"ReqSentAckedRequest", ReqSent, RequestAcked, "I2", AckSent},
      {"ReqSentRejectedRequest", ReqSent, RequestRejected, "I4", ReqSent},
      {"ReqSentMalformedRequest", ReqSent, RequestMalformed, "", ReqSent},
      {"ReqSentAck", ReqSent, ConfigureAck, "", AckRcvd},
      {"ReqSentAckOfAnotherRequest", ReqSent, AckOfAnotherRequest, "", ReqSent},
      {"ReqSentAckOfOtherOptions", ReqSent, AckOfOtherOptions, "", ReqSent},
      {"ReqSentNakOfAnotherRequest", ReqSent, NakOfAnotherRequest, "", ReqSent},
      {"ReqSentRejectOfAnotherRequest", ReqSent, RejectOfAnotherRequest, "", ReqSent},
      {"ReqSentNakTaken", ReqSent, NakTaken, "I1", ReqSent},
      {"ReqSentNakAnswered", ReqSent, NakAnswered, "I4", ReqSent},
      {"ReqSentNakMalformed", ReqSent, NakMalformed, "", ReqSent},
      {"ReqSentRejectTaken", ReqSent, RejectTaken, "I1", ReqSent},
      {"ReqSentRejectOfAddressStopsTheLink", ReqSent, RejectOfAddress, "", Stopped, Stopped},
      {"ReqSentRejectMalformed", ReqSent, RejectMalformed, "", ReqSent},
      {"ReqSentAcksTerminate", ReqSent, TerminateRequest, "I6", ReqSent},
      {"ReqSentTerminateAck", ReqSent, TerminateAck, "", ReqSent},
      {"ReqSentCodeReject", ReqSent, CodeReject, "I7", ReqSent},
      {"ReqSentUnknownCode", ReqSent, UnknownCode, "I7", ReqSent},

      {"AckRcvdAckedRequestOpens", AckRcvd, RequestAcked, "I2", Opened},
      {"AckRcvdRejectedRequest", AckRcvd, RequestRejected, "I4", AckRcvd},
      {"AckRcvdMalformedRequestStays", AckRcvd, RequestMalformed, "", AckRcvd},
      {"AckRcvdAck", AckRcvd, ConfigureAck, "I1", ReqSent},
      {"AckRcvdAckOfAnotherRequest", AckRcvd, AckOfAnotherRequest, "", AckRcvd},
      {"AckRcvdNakTaken", AckRcvd, NakTaken, "I1", ReqSent},
      {"AckRcvdNakAnswered", AckRcvd, NakAnswered, "I4", AckRcvd},
      {"AckRcvdNakMalformed", AckRcvd, NakMalformed, "", AckRcvd},
      {"AckRcvdRejectTaken", AckRcvd, RejectTaken, "I1", ReqSent},
      {"AckRcvdRejectOfAddressStopsTheLink", AckRcvd, RejectOfAddress, "", Stopped, Stopped},
      {"AckRcvdRejectMalformed", AckRcvd, RejectMalformed, "", AckRcvd},
      {"AckRcvdAcksTerminate", AckRcvd, TerminateRequest, "I6", ReqSent},
      {"AckRcvdTerminateAck", AckRcvd, TerminateAck, "", ReqSent},
      {"AckRcvdCodeReject", AckRcvd, CodeReject, "I7", AckRcvd},

      {"AckSentAckedRequest", AckSent, RequestAcked, "I2", AckSent},
      {"AckSentRejectedRequest", AckSent, RequestRejected, "I4", ReqSent},
      {"AckSentMalformedRequest", AckSent, RequestMalformed, "", AckSent},
      {"AckSentAckOpens", AckSent, ConfigureAck, "", Opened},
      {"AckSentNakTaken", AckSent, NakTaken, "I1", AckSent},
      {"AckSentNakAnswered", AckSent, NakAnswered, "I4", AckSent},
      {"AckSentNakMalformed", AckSent, NakMalformed, "", AckSent},
      {"AckSentRejectTaken", AckSent, RejectTaken, "I1", AckSent},
      {"AckSentRejectOfAddressStopsTheLink", AckSent, RejectOfAddress, "", Stopped, Stopped},
      {"AckSentRejectMalformed", AckSent, RejectMalformed, "", AckSent},
      {"AckSentAcksTerminate", AckSent, TerminateRequest, "I6", ReqSent},
      {"AckSentTerminateAck", AckSent, TerminateAck, "", AckSent},
      {"AckSentCodeReject", AckSent, CodeReject, "I7", AckSent},

      {"OpenedAckedRequest", Opened, RequestAcked, "I1 I2", AckSent},
      {"OpenedRejectedRequest", Opened, RequestRejected, "I1 I4", ReqSent},
      {"OpenedMalformedRequest", Opened, RequestMalformed, "", Opened},
      {"OpenedAck", Opened, ConfigureAck, "I1", ReqSent},
      {"OpenedAckOfAnotherRequest", Opened, AckOfAnotherRequest, "", Opened},
      {"OpenedNakTaken", Opened, NakTaken, "I1", ReqSent},
      {"OpenedNakAnswered", Opened, NakAnswered, "I4 I1", ReqSent},
      {"OpenedNakMalformed", Opened, NakMalformed, "", Opened},
      {"OpenedRejectTaken", Opened, RejectTaken, "", Opened},
      {"OpenedRejectOfAddressTerminates", Opened, RejectOfAddress, "L5", Stopping},
      {"OpenedRejectMalformed", Opened, RejectMalformed, "", Opened},
      {"OpenedAcksTerminate", Opened, TerminateRequest, "I6", Stopping},
      {"OpenedTerminateAck", Opened, TerminateAck, "I1", ReqSent},
      {"OpenedCodeReject", Opened, CodeReject, "I7", Opened},

      {"InitialIgnoresAll", Initial, RequestAcked, "", Initial},
      {"ClosedIgnoresAll", Closed, TerminateRequest, "", Closed},
  };
  for (const Case& c : cases) Check(PppProtocol::Ipcp, c);
}

// The events beside the packets: the link below coming up or going down, the open and close, and
// the restart timer with restarts left (TO+) or none (TO-).
TEST_F(PppStateTableTest, Events) {
  const struct {
    const char* name;
    PppProtocol protocol;
    PppState state;
    PppEvent event;
    uint8_t restarts;
    std::string_view sent;
    PppState next;
    PppState other_next = Opened;  // IPCP's of LCP cases, LCP's of IPCP cases.
  } cases[] = {
      {"LcpInitialUp", PppProtocol::Lcp, Initial, PppEvent::Up, 0, "", Closed},
      {"LcpInitialOpen", PppProtocol::Lcp, Initial, PppEvent::Open, 0, "", Starting},
      // Our first request waits for the session to ask for it.
      {"LcpStartingUp", PppProtocol::Lcp, Starting, PppEvent::Up, 0, "", ReqSent},
      {"LcpStartingClose", PppProtocol::Lcp, Starting, PppEvent::Close, 0, "", Initial},
      {"LcpClosedOpen", PppProtocol::Lcp, Closed, PppEvent::Open, 0, "L1", ReqSent},
      {"LcpStoppedDown", PppProtocol::Lcp, Stopped, PppEvent::Down, 0, "", Starting},
      {"LcpStoppedClose", PppProtocol::Lcp, Stopped, PppEvent::Close, 0, "", Closed},
      {"LcpClosingDown", PppProtocol::Lcp, Closing, PppEvent::Down, 0, "", Initial},
      {"LcpClosingOpen", PppProtocol::Lcp, Closing, PppEvent::Open, 0, "", Stopping},
      {"LcpClosingTimeoutRetries", PppProtocol::Lcp, Closing, PppEvent::Timeout, 1, "L5", Closing},
      {"LcpClosingTimeoutCloses", PppProtocol::Lcp, Closing, PppEvent::Timeout, 0, "", Closed},
      {"LcpStoppingTimeoutStops", PppProtocol::Lcp, Stopping, PppEvent::Timeout, 0, "", Stopped},
      {"LcpReqSentTimeoutRetries", PppProtocol::Lcp, ReqSent, PppEvent::Timeout, 1, "L1", ReqSent},
      {"LcpReqSentTimeoutStops", PppProtocol::Lcp, ReqSent, PppEvent::Timeout, 0, "", Stopped},
      {"LcpAckRcvdTimeout", PppProtocol::Lcp, AckRcvd, PppEvent::Timeout, 1, "L1", ReqSent},
      {"LcpAckSentTimeout", PppProtocol::Lcp, AckSent, PppEvent::Timeout, 1, "L1", AckSent},
      {"LcpReqSentDown", PppProtocol::Lcp, ReqSent, PppEvent::Down, 0, "", Starting},
      {"LcpAckSentClose", PppProtocol::Lcp, AckSent, PppEvent::Close, 0, "L5", Closing},
      // This layer down: IPCP above it goes down too.
      {"LcpOpenedDown", PppProtocol::Lcp, Opened, PppEvent::Down, 0, "", Starting, Starting},
      {"LcpOpenedClose", PppProtocol::Lcp, Opened, PppEvent::Close, 0, "L5", Closing, Starting},
      {"LcpOpenedUpIgnored", PppProtocol::Lcp, Opened, PppEvent::Up, 0, "", Opened},
      {"LcpOpenedTimeoutIgnored", PppProtocol::Lcp, Opened, PppEvent::Timeout, 1, "", Opened},

      {"IpcpInitialOpen", PppProtocol::Ipcp, Initial, PppEvent::Open, 0, "", Starting},
      {"IpcpStartingUp", PppProtocol::Ipcp, Starting, PppEvent::Up, 0, "", ReqSent},
      {"IpcpOpenedDown", PppProtocol::Ipcp, Opened, PppEvent::Down, 0, "", Starting},
      {"IpcpAckSentDown", PppProtocol::Ipcp, AckSent, PppEvent::Down, 0, "", Starting},
      {"IpcpReqSentTimeoutRetries", PppProtocol::Ipcp, ReqSent, PppEvent::Timeout, 1, "I1",
       ReqSent},
      {"IpcpReqSentTimeoutStops", PppProtocol::Ipcp, ReqSent, PppEvent::Timeout, 0, "", Stopped},
      {"IpcpAckRcvdTimeout", PppProtocol::Ipcp, AckRcvd, PppEvent::Timeout, 1, "I1", ReqSent},
      {"IpcpStoppingTimeoutStopsTheLink", PppProtocol::Ipcp, Stopping, PppEvent::Timeout, 0, "",
       Stopped, Stopped},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PppContext& ppp = service->ppp;
    Put(c.protocol, c.state);
    const bool lcp = c.protocol == PppProtocol::Lcp;
    (lcp ? ppp.lcp.negotiation : ppp.ipcp.negotiation).restarts_left = c.restarts;
    const size_t from = network.sent_frames.size();
    if (lcp)
      RaiseLcp(*service, c.event);
    else
      RaiseIpcp(*service, c.event);
    EXPECT_EQ(SentSince(from), c.sent);
    const PppState state = lcp ? ppp.lcp.LCPCurrentState : ppp.ipcp.IPCPCurrentState;
    const PppState other = lcp ? ppp.ipcp.IPCPCurrentState : ppp.lcp.LCPCurrentState;
    EXPECT_EQ(std::to_underlying(state), std::to_underlying(c.next));
    EXPECT_EQ(std::to_underlying(other), std::to_underlying(c.other_next));
  }
}

// The restart timer runs out after its periods in the states that wait for an answer, and the
// request goes out again; in Opened it does not run.
TEST_F(PppStateTableTest, TheRestartTimerResendsInTheStatesThatWait) {
  for (const PppState state : {ReqSent, Opened}) {
    SCOPED_TRACE(std::to_underlying(state));
    Put(PppProtocol::Lcp, state);
    service->ppp.lcp.negotiation.restarts_left = kPppMaxConfigure;
    const size_t from = network.sent_frames.size();
    for (uint16_t i = 0; i + 1 < kPppRestartPeriods; ++i) TickRestartTimers(*service);
    EXPECT_EQ(SentSince(from), "");
    TickRestartTimers(*service);
    EXPECT_EQ(SentSince(from), state == ReqSent ? "L1" : "");
  }
}

// PAP and CHAP have no table of states: they are heard only while LCP is open.
TEST_F(PppStateTableTest, PapAndChap) {
  const struct {
    const char* name;
    PppProtocol protocol;
    uint8_t code;
    PppState lcp;
    std::string_view sent;
    PppState ipcp_next;
    bool refused;
  } cases[] = {
      {"PapRequestIgnored", PppProtocol::Pap, 1, Opened, "", Initial, false},
      {"PapAckStartsIpcp", PppProtocol::Pap, 2, Opened, "", ReqSent, false},
      {"PapNakRefuses", PppProtocol::Pap, 3, Opened, "", Initial, true},
      {"PapAckBeforeLcpOpens", PppProtocol::Pap, 2, AckSent, "", Initial, false},
      {"PapNakAfterTheLinksEnd", PppProtocol::Pap, 3, Stopping, "", Initial, false},
      {"PapUnknownIgnored", PppProtocol::Pap, 9, Opened, "", Initial, false},
      {"ChapChallengeAnswered", PppProtocol::Chap, 1, Opened, "C2", Initial, false},
      {"ChapResponseIgnored", PppProtocol::Chap, 2, Opened, "", Initial, false},
      {"ChapSuccessStartsIpcp", PppProtocol::Chap, 3, Opened, "", ReqSent, false},
      {"ChapFailureRefuses", PppProtocol::Chap, 4, Opened, "", Initial, true},
      {"ChapChallengeBeforeLcpOpens", PppProtocol::Chap, 1, AckSent, "", Initial, false},
      {"ChapSuccessBeforeLcpOpens", PppProtocol::Chap, 3, AckSent, "", Initial, false},
      {"ChapFailureBeforeLcpOpens", PppProtocol::Chap, 4, ReqSent, "", Initial, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PppContext& ppp = service->ppp;
    ppp.lcp.negotiation.periods_waited = ppp.ipcp.negotiation.periods_waited = 0;
    ppp.lcp.LCPCurrentState = c.lcp;
    ppp.ipcp.IPCPCurrentState = Initial;
    ppp.pap.progress = AuthProgress::Idle;
    ppp.chap.progress = AuthProgress::Idle;
    const size_t from = network.sent_frames.size();
    const ByteVector challenge{4, 1, 2, 3, 4, 'p'};
    Deliver(c.protocol, BuildPppPacket(c.code, 0x33, challenge));
    EXPECT_EQ(SentSince(from), c.sent);
    EXPECT_EQ(std::to_underlying(ppp.ipcp.IPCPCurrentState), std::to_underlying(c.ipcp_next));
    const AuthProgress progress =
        c.protocol == PppProtocol::Pap ? ppp.pap.progress : ppp.chap.progress;
    const bool refused = progress == AuthProgress::Refused;
    EXPECT_EQ(refused, c.refused);
  }
}

}  // namespace
}  // namespace test_net
