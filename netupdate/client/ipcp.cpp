// IPCP: its state table and its option checks. It answers through the LCP service.
#include "netupdate/client/pppoe_service.h"
#include "platform/debug.h"

namespace {

using enum PppState;
using enum PppCode;
using enum Action;

// IPCP and LCP both stop: the PPPoE timer then ends the session.
constexpr Outcome kLinkDown = LinkGo(Stopped);

// The restart timer's expiry: our request again while restarts are left, then Stopped.
constexpr Cell OnTimeout(Outcome retry) { return Judge(Check::Restart, retry, Go(Stopped)); }

// The IPCP state table. States 0 to 4 answer no packet; they and the others take the events of
// the link below. Our first request goes out when the session asks for it, or at the first
// timeout.
// clang-format off
constexpr StateTable kIpcpTable[] = {
    Row(Initial, kNothing, {
        {PppEvent::Up,      Always(Go(Closed))},
        {PppEvent::Open,    Always(Go(Starting))}}),
    Row(Starting, kNothing, {
        {PppEvent::Up,      Always(With(Restarts::Configure, Go(ReqSent)))},
        {PppEvent::Close,   Always(Go(Initial))}}),
    Row(Closed, kNothing, {
        {PppEvent::Open,    Always(With(Restarts::Configure, Do(SendRequest, ReqSent)))}}),
    Row(Stopped, kNothing, {
        {PppEvent::Down,    Always(Go(Starting))},
        {PppEvent::Close,   Always(Go(Closed))}}),
    Row(Closing, kNothing, {
        {PppEvent::Down,    Always(Go(Initial))}}),
    Row(Stopping, kCodeReject, {
        {ConfigureRequest, kDiscard},
        {ConfigureAck,     kDiscard},
        {ConfigureNak,     kDiscard},
        {ConfigureReject,  Judge(Check::Reject, kLinkDown)},
        {TerminateRequest, Always(LinkGo(Starting, SendTerminateAck))},
        {TerminateAck,     Always(kLinkDown)},
        {EchoReply,        kDiscard},
        {PppEvent::Down,   Always(Go(Starting))},
        {PppEvent::Timeout, Judge(Check::Restart, {}, kLinkDown)}}),
    Row(ReqSent, kCodeReject, {
        {ConfigureRequest, Judge(Check::Request, Go(AckSent))},
        {ConfigureAck,     Judge(Check::Ack, Go(AckRcvd))},
        {ConfigureNak,     Judge(Check::Nak, Do(SendRequest))},
        {ConfigureReject,  Judge(Check::Reject, Do(SendRequest), kLinkDown)},
        {TerminateRequest, Always(Do(SendTerminateAck))},
        {TerminateAck,     kNothing},
        {PppEvent::Down,   Always(Go(Starting))},
        {PppEvent::Timeout, OnTimeout(Do(SendRequest))}}),
    Row(AckRcvd, kCodeReject, {
        {ConfigureRequest, Judge(Check::Request, Go(Opened))},
        {ConfigureAck,     Judge(Check::Ack, DoThenGo(SendRequest, ReqSent))},
        {ConfigureNak,     Judge(Check::Nak, DoThenGo(SendRequest, ReqSent))},
        {ConfigureReject,  Judge(Check::Reject, Do(SendRequest, ReqSent), kLinkDown)},
        {TerminateRequest, Always(Do(SendTerminateAck, ReqSent))},
        {TerminateAck,     Always(Go(ReqSent))},
        {PppEvent::Down,   Always(Go(Starting))},
        {PppEvent::Timeout, OnTimeout(Do(SendRequest, ReqSent))}}),
    Row(AckSent, kCodeReject, {
        {ConfigureRequest, Judge(Check::Request, {}, Go(ReqSent))},
        {ConfigureAck,     Judge(Check::Ack, Go(Opened))},
        {ConfigureNak,     Judge(Check::Nak, Do(SendRequest))},
        {ConfigureReject,  Judge(Check::Reject, Do(SendRequest), kLinkDown)},
        {TerminateRequest, Always(Do(SendTerminateAck, ReqSent))},
        {TerminateAck,     kNothing},
        {PppEvent::Down,   Always(Go(Starting))},
        {PppEvent::Timeout, OnTimeout(Do(SendRequest))}}),
    Row(Opened, kCodeReject, {
        {ConfigureRequest, kRenegotiate},
        {ConfigureAck,     Judge(Check::Ack, DoThenGo(SendRequest, ReqSent))},
        {ConfigureNak,     Judge(Check::Nak, DoThenGo(SendRequest, ReqSent),
                                 DoThenGo(SendRequest, ReqSent))},
        {ConfigureReject,  Judge(Check::Reject, {}, DoThenGo(SendTerminateRequest, Stopping))},
        {TerminateRequest, Always(With(Restarts::Zero, Do(SendTerminateAck, Stopping)))},
        {TerminateAck,     Always(DoThenGo(SendRequest, ReqSent))},
        {PppEvent::Down,   Always(Go(Starting))}}),
};
// clang-format on

void TraceAddress(std::string_view label, const efi::Ipv4Address& a) {
  DebugPrint("PPPoE %a IP = %d.%d.%d.%d\n", label, a.bytes[0], a.bytes[1], a.bytes[2], a.bytes[3]);
}

void Take(efi::Ipv4Address& kept, const std::optional<efi::Ipv4Address>& offered,
          std::string_view label) {
  if (!offered) return;
  kept = *offered;
  TraceAddress(label, *offered);
}

class Ipcp final : public PppControl {
 public:
  explicit Ipcp(PPPOE_SERVICE& service)
      : PppControl(service, service.ppp.ipcp.negotiation), ipcp_(service.ppp.ipcp) {}

  Verdict Judge(Check check, const PppPacket& packet) override {
    switch (check) {
      case Check::Request: return JudgeRequest(packet);
      case Check::Ack: return AnswersOurRequest(packet, true) ? Verdict::Ack : Verdict::Malformed;
      case Check::Nak:
        return AnswersOurRequest(packet, false) ? JudgeNak(packet) : Verdict::Malformed;
      case Check::Reject:
        return AnswersOurRequest(packet, false) ? JudgeReject(packet) : Verdict::Malformed;
      case Check::Restart: return JudgeRestart();
      case Check::None: return Verdict::Ack;
    }
    return Verdict::Malformed;
  }

  void Enter(PppState state, bool whole_link) override {
    if (state == Opened && ipcp_.IPCPCurrentState == AckSent)
      DebugPrint("IPCP Current State = OPENED\n");
    ipcp_.IPCPCurrentState = state;
    // IPCP's way down takes the link with it, as IPCP's own table says.
    if (whole_link) service_.ppp.lcp.LCPCurrentState = state;
  }

  PppState State() const override { return ipcp_.IPCPCurrentState; }
  std::string_view Name() const override { return "IPCP"; }

 private:
  Status SendRequest() override { return NCP_IP_Send_Config_Req(service_); }

  Verdict JudgeRequest(const PppPacket& packet) {
    DebugPrint("NCP_Configure_Req_Check\n");
    auto check = NCP_Configure_Req_Check(packet.data, AnswerLimit(service_.ppp.lcp));
    if (!check) {
      DebugError("IPCP Configure-Request dropped: %a", check.error());
      return Verdict::Malformed;
    }
    if (check->zero_address) ++service_.ppp.lcp.discard_counter;
    Take(ipcp_.addresses.address, check->address, "NCP_IP_ADDRESS");
    Take(ipcp_.addresses.primary_dns, check->primary_dns, "NCP_PRIMARY_DNS_ADDRESS");
    Take(ipcp_.addresses.secondary_dns, check->secondary_dns, "NCP_SECONDARY_DNS_ADDRESS");
    const Verdict verdict = check->answer.verdict;
    Settle(std::move(check->answer));
    return verdict;
  }

  // The Nak's addresses are taken; options we do not know come back in a Reject.
  Verdict JudgeNak(const PppPacket& packet) {
    auto rejected =
        NCP_Configure_Nak_Check(packet.data, ipcp_.addresses, AnswerLimit(service_.ppp.lcp));
    if (!rejected) {
      DebugError("IPCP Configure-Nak dropped: %a", rejected.error());
      return Verdict::Malformed;
    }
    if (rejected->empty()) return Verdict::Ack;
    Settle({Verdict::Reject, *std::move(rejected)});
    return Verdict::Reject;
  }

  // Without the address there is no session; without a DNS option the table sends the request
  // again without it, where the state asks for one.
  Verdict JudgeReject(const PppPacket& packet) {
    DebugPrint("NCP_IP_Configure_Reject_Check\n");
    const auto rejects = NCP_IP_Configure_Reject_Check(packet.data);
    if (!rejects) {
      DebugError("IPCP Configure-Reject dropped: %a", rejects.error());
      return Verdict::Malformed;
    }
    if (rejects->primary_dns) ipcp_.primary_dns_option = false;
    if (rejects->secondary_dns) ipcp_.secondary_dns_option = false;
    return rejects->address ? Verdict::Reject : Verdict::Ack;
  }

  IpcpService& ipcp_;
};

}  // namespace

void PPP_NCP_IP_Interpret(PPPOE_SERVICE& service, const PppPacket& packet) {
  DebugPrint("PPP NCP IP Interpret\n");
  LCP_SERVICE& lcp = service.ppp.lcp;
  lcp.last_protocol = std::to_underlying(PppProtocol::Ipcp);
  lcp.ReceiveIdentifier = packet.identifier;
  Ipcp machine{service};
  RunStateTable(kIpcpTable, machine, packet);
}

void RaiseIpcp(PPPOE_SERVICE& service, PppEvent event) {
  Ipcp machine{service};
  RunStateTable(kIpcpTable, machine, event);
}
