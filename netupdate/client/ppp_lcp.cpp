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

// The restart timer's expiry: `retry` while restarts are left, then Stopped or Closed.
constexpr Cell OnTimeout(Outcome retry, PppState last) {
  return Judge(Check::Restart, retry, Go(last));
}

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
      {{CodeReject, Always(Go(Stopped))},
       {EchoRequest, kEchoReply},
       {DiscardRequest, kDiscard},
       {PppEvent::Down, Always(Go(Starting))},
       {PppEvent::Close, Always(With(Restarts::Terminate, Do(SendTerminateRequest, Closing)))}});
}

// The LCP state table; Protocol-Reject and the codes not listed get a Code-Reject in every state
// from Closing on. Our first request goes out when the session asks for it, or at the first
// timeout.
// clang-format off
constexpr StateTable kLcpTable[] = {
    kInitialRow,
    kStartingRow,
    kClosedRow,
    kStoppedRow,
    Terminating(Closing, {
        {TerminateRequest, Always(Do(SendTerminateAck))},
        {TerminateAck,     Always(Go(Closed))},
        {CodeReject,       Always(Go(Closed))},
        {PppEvent::Down,   Always(Go(Initial))},
        {PppEvent::Open,   Always(Go(Stopping))},
        {PppEvent::Timeout, OnTimeout(Do(SendTerminateRequest), Closed)}}),
    Terminating(Stopping, {
        {TerminateRequest, Always(DoThenGo(SendTerminateAck, Starting))},
        {TerminateAck,     Always(Go(Stopped))},
        {CodeReject,       Always(Go(Stopped))},
        {PppEvent::Down,   Always(Go(Starting))},
        {PppEvent::Close,  Always(Go(Closing))},
        {PppEvent::Timeout, OnTimeout(Do(SendTerminateRequest), Stopped)}}),
    Negotiating(ReqSent, {
        {ConfigureRequest, Judge(Check::Request, Go(AckSent))},
        {ConfigureAck,     Judge(Check::Ack, Go(AckRcvd))},
        {ConfigureNak,     Judge(Check::Nak, {}, Do(SendRequest))},
        {ConfigureReject,  Judge(Check::Reject, {}, Do(SendRequest))},
        {TerminateRequest, Always(Do(SendTerminateAck))},
        {TerminateAck,     kNothing},
        {PppEvent::Timeout, OnTimeout(Do(SendRequest), Stopped)}}),
    Negotiating(AckRcvd, {
        {ConfigureRequest, Judge(Check::Request, Go(Opened))},
        {ConfigureAck,     Judge(Check::Ack, Do(SendRequest, ReqSent))},
        {ConfigureNak,     Judge(Check::Nak, Do(SendRequest, ReqSent))},
        {ConfigureReject,  Judge(Check::Reject, Do(SendRequest, ReqSent))},
        {TerminateRequest, Always(DoThenGo(SendTerminateAck, ReqSent))},
        {TerminateAck,     Always(Go(ReqSent))},
        {PppEvent::Timeout, OnTimeout(Do(SendRequest, ReqSent), Stopped)}}),
    Negotiating(AckSent, {
        {ConfigureRequest, Judge(Check::Request, {}, Go(ReqSent))},
        {ConfigureAck,     Judge(Check::Ack, Go(Opened))},
        {ConfigureNak,     Judge(Check::Nak, Do(SendRequest))},
        {ConfigureReject,  Judge(Check::Reject, {}, Do(SendRequest))},
        {TerminateRequest, Always(DoThenGo(SendTerminateAck, ReqSent))},
        {TerminateAck,     kNothing},
        {PppEvent::Timeout, OnTimeout(Do(SendRequest), Stopped)}}),
    Row(Opened, kCodeReject, {
        {ConfigureRequest, kRenegotiate},
        {ConfigureAck,     Judge(Check::Ack, DoThenGo(SendRequest, ReqSent))},
        {ConfigureNak,     Judge(Check::Nak, DoThenGo(SendRequest, ReqSent))},
        {ConfigureReject,  Judge(Check::Reject, DoThenGo(SendRequest, ReqSent))},
        // The peer's end of the link: no Terminate-Request of ours follows its own.
        {TerminateRequest, Always(With(Restarts::Zero, Do(SendTerminateAck, Stopping)))},
        {TerminateAck,     Always(DoThenGo(SendRequest, ReqSent))},
        {CodeReject,
         Always(With(Restarts::Terminate, DoThenGo(SendTerminateRequest, Stopping)))},
        {EchoRequest,      kEchoReply},
        {EchoReply,        Always(Do(ClearEcho))},
        {DiscardRequest,   kDiscard},
        {PppEvent::Down,   Always(Go(Starting))},
        {PppEvent::Close,
         Always(With(Restarts::Terminate, Do(SendTerminateRequest, Closing)))}}),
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
  explicit Lcp(PPPOE_SERVICE& service) : PppControl(service, service.ppp.lcp.negotiation) {}

  Verdict Judge(Check check, const PppPacket& packet) override {
    switch (check) {
      case Check::Request: return JudgeRequest(packet);
      case Check::Ack: return AnswersOurRequest(packet, true) ? Verdict::Ack : Verdict::Malformed;
      case Check::Nak: return JudgeNak(packet);
      case Check::Reject:
        if (!AnswersOurRequest(packet, false)) return Verdict::Malformed;
        return ParsePppOptions(packet.data) ? Verdict::Ack : Verdict::Malformed;
      case Check::Restart: return JudgeRestart();
      case Check::None: return Verdict::Ack;
    }
    return Verdict::Malformed;
  }

  void Enter(PppState state, bool) override {
    LCP_SERVICE& lcp = service_.ppp.lcp;
    const PppState left = lcp.LCPCurrentState;
    if (state == Opened) {
      if (left == AckSent) DebugPrint("Set LCPCurrentState to OPEND\n");
      lcp.echo_counter = 0;
    }
    lcp.LCPCurrentState = state;
    // This layer down: IPCP above it goes down with it.
    if (left == Opened && state != Opened) RaiseIpcp(service_, PppEvent::Down);
    if (left != Opened && state == Opened &&
        Client().peer_authentication == PeerAuthentication::None)
      StartIpcp(service_);
  }

  PppState State() const override { return service_.ppp.lcp.LCPCurrentState; }
  std::string_view Name() const override { return "LCP"; }

 private:
  Status SendRequest() override { return LCP_Send_Config_Req(service_); }

  Verdict JudgeRequest(const PppPacket& packet) {
    DebugPrint("LCP_Configure_Req_Check\n");
    LCP_SERVICE& lcp = service_.ppp.lcp;
    auto check =
        LCP_Configure_Req_Check(packet.data, lcp.magic_number, GetRandomNumber(), AnswerLimit(lcp));
    if (!check) {
      DebugError("LCP Configure-Request dropped: %a", check.error());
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
    if (!AnswersOurRequest(packet, false)) return Verdict::Malformed;
    const auto nak =
        LCP_Configure_Nak_Check(packet.data, service_.ppp.lcp.magic_number, GetRandomNumber());
    if (!nak) {
      DebugError("LCP Configure-Nak dropped: %a", nak.error());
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
    case Verdict::Ack: DebugPrint("%a Send ACK Message\n", Name()); break;
    case Verdict::Nak:
      DebugPrint("%a Send NACK Message\n", Name());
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

void PppControl::CountRestarts(Restarts restarts) {
  switch (restarts) {
    case Restarts::Keep: return;
    case Restarts::Configure: negotiation_.restarts_left = kPppMaxConfigure; break;
    case Restarts::Terminate: negotiation_.restarts_left = kPppMaxTerminate; break;
    case Restarts::Zero: negotiation_.restarts_left = 0; break;
  }
  negotiation_.periods_waited = 0;
}

bool PppControl::AnswersOurRequest(const PppPacket& packet, bool same_options) const {
  const bool ours =
      negotiation_.request_sent && packet.identifier == negotiation_.request_identifier &&
      (!same_options || std::ranges::equal(packet.data, negotiation_.request_options));
  if (!ours) {
    DebugError("%a answer %d dropped: not to our last request (identifier %d)\n", Name(),
               packet.identifier, negotiation_.request_identifier);
  }
  return ours;
}

Verdict PppControl::JudgeRestart() {
  if (negotiation_.restarts_left == 0) return Verdict::Reject;
  --negotiation_.restarts_left;
  return Verdict::Ack;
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
  RunStateTable(kLcpTable, machine, packet);
}

void RaiseLcp(PPPOE_SERVICE& service, PppEvent event) {
  Lcp machine{service};
  RunStateTable(kLcpTable, machine, event);
}

void PPP_Interpret(PPPOE_SERVICE& service, Bytes payload) {
  const auto packet = ParsePppPacket(payload);
  if (!packet) return DebugError("PPP packet dropped: %a", packet.error());
  switch (PppProtocol{packet->protocol}) {
    case PppProtocol::Ip: service.ppp.last_protocol = packet->protocol; return;
    case PppProtocol::Ipcp:
      service.ppp.last_protocol = packet->protocol;
      return PPP_NCP_IP_Interpret(service, *packet);
    case PppProtocol::Lcp: return PPP_LCP_Interpret(service, *packet);
    case PppProtocol::Pap: return PPP_PAP_Interpret(service, *packet);
    case PppProtocol::Chap: return PPP_CHAP_Interpret(service, *packet);
    default:
      ReportIfFailed(LCP_Send_Protocol_Reject(service, payload, *packet),
                     "LCP Protocol-Reject not sent");
      return;
  }
}

namespace {

// Keeps what an answer to the request must name, and starts its restart timer.
Status SendConfigureRequest(PPPOE_SERVICE& service, PppNegotiation& negotiation,
                            PppProtocol protocol, ByteVector options) {
  negotiation.request_sent = true;
  negotiation.request_identifier = NextIdentifier();
  negotiation.request_options = std::move(options);
  negotiation.periods_waited = 0;
  return Send(service, protocol, ConfigureRequest, negotiation.request_identifier,
              negotiation.request_options);
}

bool LinkOpened(const PPPOE_SERVICE& service, std::string_view refused) {
  if (service.ppp.lcp.LCPCurrentState == Opened) return true;
  DebugError("%a not sent: the link is not open\n", refused);
  return false;
}

}  // namespace

Status LCP_Send_Config_Req(PPPOE_SERVICE& service) {
  LCP_SERVICE& lcp = service.ppp.lcp;
  // The stored magic number: Echo-Replies and the loop check use the same one.
  ByteVector options =
      LcpRequestOptions(lcp.mru_option ? std::optional{lcp.mru} : std::nullopt, lcp.magic_number);
  DebugPrint("LCP Send Config Req\n");
  return SendConfigureRequest(service, lcp.negotiation, PppProtocol::Lcp, std::move(options));
}

Status LCP_Send_Terminate_Req(PPPOE_SERVICE& service) {
  service.ppp.lcp.negotiation.periods_waited = 0;
  return Send(service, PppProtocol::Lcp, TerminateRequest, NextIdentifier(), {});
}

Status NCP_IP_Send_Config_Req(PPPOE_SERVICE& service) {
  if (!LinkOpened(service, "IPCP Configure-Request")) return Status::NotReady;
  DebugPrint("NCP_IP_Send_Config_Req\n");
  IpcpService& ipcp = service.ppp.ipcp;
  return SendConfigureRequest(
      service, ipcp.negotiation, PppProtocol::Ipcp,
      IpcpRequestOptions(ipcp.addresses, ipcp.primary_dns_option, ipcp.secondary_dns_option));
}

Status PAP_Send_Authentication(PPPOE_SERVICE& service) {
  if (!LinkOpened(service, "PAP Authenticate-Request")) return Status::NotReady;
  DebugPrint("PAP Send Authentication\n");
  PppContext& ppp = service.ppp;
  ByteVector packet = BuildPapRequest(NextIdentifier(), ppp.login_name, ppp.login_password);
  // Before the send: the answer may be heard while the request is still going out.
  ppp.pap.progress = AuthProgress::RequestSent;
  ppp.pap.periods_waited = 0;
  const Status status = SendPpp(service, PppProtocol::Pap, packet);
  Wipe(packet);
  return status;
}
