// LCP: its state table, its option checks and the senders that LCP and IPCP share.
#include <algorithm>

#include "netupdate/client/client_state.h"
#include "netupdate/client/dns_resolver.h"
#include "netupdate/client/pppoe_service.h"
#include "platform/byte_reader.h"
#include "platform/byte_writer.h"
#include "platform/debug.h"
#include "platform/secret.h"

namespace {

using enum PppState;
using enum PppCode;
using enum Action;

constexpr Cell kEchoReply = Always(Do(SendEchoReply));

// Closing and Stopping discard what would reopen the link, and answer a Terminate-Request.
constexpr StateTable Terminating(PppState state, std::initializer_list<CodeCell> cells) {
  return Row(state, kCodeReject, cells,
             {{ConfigureRequest, kDiscard},
              {ConfigureAck, kDiscard},
              {ConfigureNak, kDiscard},
              {ConfigureReject, kDiscard},
              {EchoRequest, kDiscard},
              {DiscardRequest, kDiscard}});
}

// Req-Sent, Ack-Rcvd and Ack-Sent, while our request and the peer's are negotiated, take the
// same way down and keep the link alive alike.
constexpr StateTable Negotiating(PppState state, std::initializer_list<CodeCell> cells) {
  return Row(
      state, kCodeReject, cells,
      {{CodeReject, Always(Go(Stopped))}, {EchoRequest, kEchoReply}, {DiscardRequest, kDiscard}});
}

// The LCP state table; Protocol-Reject and the codes not listed get a Code-Reject in every state.
// clang-format off
constexpr StateTable kLcpTable[] = {
    Terminating(Closing, {
        {TerminateRequest, Always(Do(SendTerminateAck))},
        {TerminateAck,     Always(Go(Closed))},
        {CodeReject,       Always(Go(Closed))}}),
    Terminating(Stopping, {
        {TerminateRequest, Always(DoThenGo(SendTerminateAck, Starting))},
        {TerminateAck,     Always(Go(Stopped))},
        {CodeReject,       Always(Go(Stopped))}}),
    Negotiating(ReqSent, {
        {ConfigureRequest, Judge(Check::Request, Go(AckSent))},
        {ConfigureAck,     Always(Go(AckRcvd))},
        {ConfigureNak,     Judge(Check::Nak, {}, Do(SendRequest))},
        {ConfigureReject,  Judge(Check::Reject, {}, Do(SendRequest))},
        {TerminateRequest, Always(Do(SendTerminateAck))},
        {TerminateAck,     kNothing}}),
    Negotiating(AckRcvd, {
        {ConfigureRequest, Judge(Check::Request, Go(Opened))},
        {ConfigureAck,     Always(Do(SendRequest, ReqSent))},
        {ConfigureNak,     Judge(Check::Nak, Do(SendRequest, ReqSent))},
        {ConfigureReject,  Judge(Check::Reject, Do(SendRequest, ReqSent))},
        {TerminateRequest, Always(DoThenGo(SendTerminateAck, ReqSent))},
        {TerminateAck,     Always(Go(ReqSent))}}),
    Negotiating(AckSent, {
        {ConfigureRequest, Judge(Check::Request, {}, Go(ReqSent))},
        {ConfigureAck,     Always(Go(Opened))},
        {ConfigureNak,     Judge(Check::Nak, Do(SendRequest))},
        {ConfigureReject,  Judge(Check::Reject, {}, Do(SendRequest))},
        {TerminateRequest, Always(DoThenGo(SendTerminateAck, ReqSent))},
        {TerminateAck,     kNothing}}),
    Row(Opened, kCodeReject, {
        {ConfigureRequest, kRenegotiate},
        {ConfigureAck,     Always(DoThenGo(SendRequest, ReqSent))},
        {ConfigureNak,     Judge(Check::Nak, DoThenGo(SendRequest, ReqSent))},
        {ConfigureReject,  Judge(Check::Reject, DoThenGo(SendRequest, ReqSent))},
        {TerminateRequest, Always(Do(SendTerminateAck, Stopping))},
        {TerminateAck,     Always(DoThenGo(SendRequest, ReqSent))},
        {CodeReject,       Always(DoThenGo(SendTerminateRequest, Stopping))},
        {EchoRequest,      kEchoReply},
        {EchoReply,        Always(Do(ClearEcho))},
        {DiscardRequest,   kDiscard}}),
};
// clang-format on

constexpr std::string_view StateTrace(PppState state) {
  switch (state) {
    case Closing: return "LCP Closing State\n";
    case Stopping: return "LCP Stopping State\n";
    case ReqSent: return "LCP Req Sent State\n";
    case AckRcvd: return "LCP Ack Rcvd State\n";
    case AckSent: return "LCP Ack Sent State\n";
    case Opened: return "LCP Open State\n";
    default: return {};
  }
}

uint8_t NextIdentifier() { return ++Client().request_identifier; }

Status Send(PPPOE_SERVICE& service, PppProtocol protocol, PppCode code, uint8_t identifier,
            Bytes data) {
  return SendPpp(service, protocol, BuildPppPacket(std::to_underlying(code), identifier, data));
}

// Protocol of the packet being handled, which the answers to it go back under.
PppProtocol Answering(const PPPOE_SERVICE& service) {
  return PppProtocol{service.ppp.lcp.last_protocol};
}

// After a Terminate-Ack or a Code-Reject the phase is that of the protocol answered.
void SettlePhase(PPPOE_SERVICE& service) {
  service.ppp.phase = Answering(service) == PppProtocol::Ipcp ? PppPhase::Ipcp : PppPhase::Lcp;
}

Status LCP_Send_Terminate_Ack(PPPOE_SERVICE& service, const PppPacket& request) {
  const Status status =
      Send(service, Answering(service), TerminateAck, request.identifier, request.data);
  SettlePhase(service);
  return status;
}

Status LCP_Send_Code_Reject(PPPOE_SERVICE& service, const PppPacket& rejected) {
  const Bytes packet =
      rejected.packet.first(std::min(rejected.packet.size(), AnswerLimit(service.ppp.lcp)));
  const Status status = Send(service, Answering(service), CodeReject, rejected.identifier, packet);
  SettlePhase(service);
  return status;
}

Status LCP_Send_Echo_Reply(PPPOE_SERVICE& service, const PppPacket& request) {
  ByteReader in{request.data};
  if (Failed(in.Skip(sizeof(uint32_t)))) {  // The peer's magic number, which ours replaces.
    DebugError("LCP Echo-Request too short\n");
    return Status::InvalidParameter;
  }
  ByteWriter data;
  data.WriteBigEndian(service.ppp.lcp.magic_number).WriteBytes(in.Rest());
  DebugPrint("LCP Send Echo Reply\n");
  return Send(service, PppProtocol::Lcp, EchoReply, request.identifier, data.View());
}

// The rejected protocol and packet go back whole, as far as our MRU allows.
Status LCP_Send_Protocol_Reject(PPPOE_SERVICE& service, Bytes payload, const PppPacket& rejected) {
  const Bytes returned = payload.first(std::min(payload.size(), AnswerLimit(service.ppp.lcp)));
  return Send(service, PppProtocol::Lcp, ProtocolReject, rejected.identifier, returned);
}

class Lcp final : public PppControl {
 public:
  explicit Lcp(PPPOE_SERVICE& service) : PppControl(service) {}

  Verdict Judge(Check check, const PppPacket& packet) override {
    switch (check) {
      case Check::Request: return JudgeRequest(packet);
      case Check::Nak: return JudgeNak(packet);
      case Check::Reject: return ParsePppOptions(packet.data) ? Verdict::Ack : Verdict::Malformed;
      case Check::None: return Verdict::Ack;
    }
    return Verdict::Malformed;
  }

  void Enter(PppState state, bool) override {
    LCP_SERVICE& lcp = service_.ppp.lcp;
    if (state == Opened) {
      if (lcp.LCPCurrentState == AckSent) DebugPrint("Set LCPCurrentState to OPEND\n");
      lcp.echo_counter = 0;
    }
    lcp.LCPCurrentState = state;
  }

 private:
  Status SendRequest() override { return LCP_Send_Config_Req(service_); }

  Verdict JudgeRequest(const PppPacket& packet) {
    DebugPrint("LCP_Configure_Req_Check\n");
    LCP_SERVICE& lcp = service_.ppp.lcp;
    auto check =
        LCP_Configure_Req_Check(packet.data, lcp.magic_number, GetRandomNumber(), AnswerLimit(lcp));
    if (!check) {
      DebugError("%a", check.error());
      return Verdict::Malformed;
    }
    if (check->peer_mru) lcp.peer_mru = *check->peer_mru;
    if (check->peer_authentication != PeerAuthentication::None)
      Client().peer_authentication = check->peer_authentication;
    const Verdict verdict = check->answer.verdict;
    Settle(std::move(check->answer));
    return verdict;
  }

  // A Nak that echoes our magic number means a looped link: it gets a Nak with a new number.
  Verdict JudgeNak(const PppPacket& packet) {
    const auto nak =
        LCP_Configure_Nak_Check(packet.data, service_.ppp.lcp.magic_number, GetRandomNumber());
    if (!nak) {
      DebugError("%a", nak.error());
      return Verdict::Malformed;
    }
    if (!*nak) return Verdict::Ack;
    Settle({Verdict::Nak, **nak});
    return Verdict::Nak;
  }
};

}  // namespace

bool PppControl::Answer() {
  if (!answer_) return true;
  const RequestAnswer answer = *std::exchange(answer_, std::nullopt);
  PppCode code = ConfigureAck;
  switch (answer.verdict) {
    case Verdict::Ack: DebugPrint("LCP Send ACK Message\n"); break;
    case Verdict::Nak:
      DebugPrint("LCP Send NACK Message\n");
      code = ConfigureNak;
      break;
    case Verdict::Reject: code = ConfigureReject; break;
    case Verdict::Malformed: return false;
  }
  const LCP_SERVICE& lcp = service_.ppp.lcp;
  return Succeeded(
      Send(service_, Answering(service_), code, lcp.ReceiveIdentifier, answer.options));
}

bool PppControl::Act(Action action, const PppPacket& packet) {
  switch (action) {
    case None: return true;
    case Discard: ++service_.ppp.lcp.discard_counter; return true;
    case Action::SendRequest: return Succeeded(SendRequest());
    case SendTerminateAck: return Succeeded(LCP_Send_Terminate_Ack(service_, packet));
    case SendTerminateRequest: return Succeeded(LCP_Send_Terminate_Req(service_));
    case SendCodeReject: return Succeeded(LCP_Send_Code_Reject(service_, packet));
    case SendEchoReply: return Succeeded(LCP_Send_Echo_Reply(service_, packet));
    case ClearEcho: service_.ppp.lcp.echo_counter = 0; return true;
  }
  return false;
}

void PPP_LCP_Interpret(PPPOE_SERVICE& service, const PppPacket& packet) {
  LCP_SERVICE& lcp = service.ppp.lcp;
  lcp.ReceiveIdentifier = packet.identifier;
  lcp.last_protocol = std::to_underlying(PppProtocol::Lcp);
  DebugPrint("LCPCurrentState = %x\n", lcp.LCPCurrentState);
  DebugPrint("PPP_LCP_Interpret\n");
  const PppState state = lcp.LCPCurrentState;
  if (const std::string_view trace = StateTrace(state); !trace.empty()) DebugPrint("%a", trace);
  if (state == Opened) DebugPrint("received LCP code is %d\n", packet.code);
  Lcp machine{service};
  RunStateTable(kLcpTable, state, machine, packet);
}

void PPP_Interpret(PPPOE_SERVICE& service, Bytes payload) {
  const auto packet = ParsePppPacket(payload);
  if (!packet) return DebugError("%a", packet.error());
  switch (PppProtocol{packet->protocol}) {
    case PppProtocol::Ip: service.ppp.last_protocol = packet->protocol; return;
    case PppProtocol::Ipcp:
      service.ppp.last_protocol = packet->protocol;
      return PPP_NCP_IP_Interpret(service, *packet);
    case PppProtocol::Lcp: return PPP_LCP_Interpret(service, *packet);
    case PppProtocol::Pap: return PPP_PAP_Interpret(service, *packet);
    case PppProtocol::Chap: return PPP_CHAP_Interpret(service, *packet);
    default: LCP_Send_Protocol_Reject(service, payload, *packet); return;
  }
}

Status LCP_Send_Config_Req(PPPOE_SERVICE& service) {
  const LCP_SERVICE& lcp = service.ppp.lcp;
  constexpr uint8_t kMruOptionSize = 4;
  constexpr uint8_t kMagicOptionSize = 6;
  ByteWriter options;
  if (lcp.mru_option)
    options.Write(std::to_underlying(LcpOption::Mru)).Write(kMruOptionSize).WriteBigEndian(lcp.mru);
  // The stored number: Echo-Replies and the loop check use the same one.
  if (lcp.magic_number)
    options.Write(std::to_underlying(LcpOption::MagicNumber))
        .Write(kMagicOptionSize)
        .WriteBigEndian(lcp.magic_number);
  if (lcp.request_length != kPppPacketHeadSize + options.Size()) return Status::InvalidParameter;
  DebugPrint("LCP Send Config Req\n");
  const Status status =
      Send(service, PppProtocol::Lcp, ConfigureRequest, NextIdentifier(), options.View());
  AwaitAnswer(service.ppp, PppRequest::Lcp);
  return status;
}

Status LCP_Send_Terminate_Req(PPPOE_SERVICE& service) {
  return Send(service, PppProtocol::Lcp, TerminateRequest, NextIdentifier(), {});
}

Status NCP_IP_Send_Config_Req(PPPOE_SERVICE& service) {
  DebugPrint("NCP_IP_Send_Config_Req\n");
  const IpcpService& ipcp = service.ppp.ipcp;
  const ByteVector options =
      IpcpRequestOptions(ipcp.addresses, ipcp.primary_dns_option, ipcp.secondary_dns_option);
  const Status status =
      Send(service, PppProtocol::Ipcp, ConfigureRequest, NextIdentifier(), options);
  AwaitAnswer(service.ppp, PppRequest::Ipcp);
  return status;
}

void PAP_Send_Authentication(PPPOE_SERVICE& service) {
  DebugPrint("PAP Send Authentication\n");
  const PppContext& ppp = service.ppp;
  ByteVector packet = BuildPapRequest(NextIdentifier(), ppp.login_name, ppp.login_password);
  SendPpp(service, PppProtocol::Pap, packet);
  Wipe(packet);
  AwaitAnswer(service.ppp, PppRequest::Pap);
}
