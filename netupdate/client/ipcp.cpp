// IPCP: its state table and its option checks. It answers through the LCP service.
#include "netupdate/client/pppoe_service.h"
#include "platform/debug.h"

namespace {

using enum PppState;
using enum PppCode;
using enum Action;

// IPCP and LCP both stop: the PPPoE timer then ends the session.
constexpr Outcome kLinkDown = LinkGo(Stopped);

// The IPCP state table; states 0 to 4 have no row and ignore every packet.
// clang-format off
constexpr StateTable kIpcpTable[] = {
    Row(Stopping, kCodeReject, {
        {ConfigureRequest, kDiscard},
        {ConfigureAck,     kDiscard},
        {ConfigureNak,     kDiscard},
        {ConfigureReject,  Judge(Check::Reject, kLinkDown)},
        {TerminateRequest, Always(LinkGo(Starting, SendTerminateAck))},
        {TerminateAck,     Always(kLinkDown)},
        {EchoReply,        kDiscard}}),
    Row(ReqSent, kCodeReject, {
        {ConfigureRequest, Judge(Check::Request, Go(AckSent))},
        {ConfigureAck,     Always(Go(AckRcvd))},
        {ConfigureNak,     Judge(Check::Nak, Do(SendRequest))},
        {ConfigureReject,  Judge(Check::Reject, {}, kLinkDown)},
        {TerminateRequest, Always(Do(SendTerminateAck))},
        {TerminateAck,     kNothing}}),
    Row(AckRcvd, kCodeReject, {
        {ConfigureRequest, Judge(Check::Request, Go(Opened))},
        {ConfigureAck,     Always(DoThenGo(SendRequest, ReqSent))},
        {ConfigureNak,     Judge(Check::Nak, DoThenGo(SendRequest, ReqSent))},
        {ConfigureReject,  Judge(Check::Reject, Go(ReqSent), kLinkDown)},
        {TerminateRequest, Always(Do(SendTerminateAck, ReqSent))},
        {TerminateAck,     Always(Go(ReqSent))}}),
    Row(AckSent, kCodeReject, {
        {ConfigureRequest, Judge(Check::Request, {}, Go(ReqSent))},
        {ConfigureAck,     Always(Go(Opened))},
        {ConfigureNak,     Judge(Check::Nak, Do(SendRequest))},
        {ConfigureReject,  Judge(Check::Reject, {}, kLinkDown)},
        {TerminateRequest, Always(Do(SendTerminateAck, ReqSent))},
        {TerminateAck,     kNothing}}),
    Row(Opened, kCodeReject, {
        {ConfigureRequest, kRenegotiate},
        {ConfigureAck,     Always(DoThenGo(SendRequest, ReqSent))},
        {ConfigureNak,     Judge(Check::Nak, DoThenGo(SendRequest, ReqSent),
                                 DoThenGo(SendRequest, ReqSent))},
        {ConfigureReject,  Judge(Check::Reject, {}, DoThenGo(SendTerminateRequest, Stopping))},
        {TerminateRequest, Always(Do(SendTerminateAck, Stopping))},
        {TerminateAck,     Always(DoThenGo(SendRequest, ReqSent))}}),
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
  explicit Ipcp(PPPOE_SERVICE& service) : PppControl(service), ipcp_(service.ppp.ipcp) {}

  Verdict Judge(Check check, const PppPacket& packet) override {
    switch (check) {
      case Check::Request: return JudgeRequest(packet);
      case Check::Nak: return JudgeNak(packet);
      case Check::Reject: return JudgeReject(packet);
      case Check::None: return Verdict::Ack;
    }
    return Verdict::Malformed;
  }

  void Enter(PppState state, bool whole_link) override {
    if (state == Opened && ipcp_.IPCPCurrentState == AckSent)
      DebugPrint("IPCP Current State = OPENED\n");
    ipcp_.IPCPCurrentState = state;
    if (whole_link) service_.ppp.lcp.LCPCurrentState = state;
  }

 private:
  Status SendRequest() override { return NCP_IP_Send_Config_Req(service_); }

  Verdict JudgeRequest(const PppPacket& packet) {
    DebugPrint("NCP_Configure_Req_Check\n");
    auto check = NCP_Configure_Req_Check(packet.data, AnswerLimit(service_.ppp.lcp));
    if (!check) {
      DebugError("%a", check.error());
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
      DebugError("%a", rejected.error());
      return Verdict::Malformed;
    }
    if (rejected->empty()) return Verdict::Ack;
    Settle({Verdict::Reject, *std::move(rejected)});
    return Verdict::Reject;
  }

  // Without the address there is no session; without a DNS option the request goes out again
  // without it.
  Verdict JudgeReject(const PppPacket& packet) {
    DebugPrint("NCP_IP_Configure_Reject_Check\n");
    const auto rejects = NCP_IP_Configure_Reject_Check(packet.data);
    if (!rejects) {
      DebugError("%a", rejects.error());
      return Verdict::Malformed;
    }
    if (rejects->primary_dns) ipcp_.primary_dns_option = false;
    if (rejects->secondary_dns) ipcp_.secondary_dns_option = false;
    if (rejects->address) return Verdict::Reject;
    if (rejects->primary_dns || rejects->secondary_dns) SendRequest();
    return Verdict::Ack;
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
  RunStateTable(kIpcpTable, service.ppp.ipcp.IPCPCurrentState, machine, packet);
}
