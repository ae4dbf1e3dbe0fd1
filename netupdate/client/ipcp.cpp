#include "netupdate/client/client_state.h"
#include "netupdate/client/pppoe_service.h"
#include "platform/debug.h"

namespace {

using enum PppState;

size_t AnswerLimit(const LCP_SERVICE& lcp) { return lcp.mru - kPppPacketHeadSize; }

void TraceAddress(std::string_view label, const efi::Ipv4Address& a) {
  DebugPrint("PPPoE %a IP = %d.%d.%d.%d\n", label, a.bytes[0], a.bytes[1], a.bytes[2], a.bytes[3]);
}

Status NCP_Configure_Req_Check(PPPOE_SERVICE& service, const PppPacket& packet) {
  DebugPrint("NCP_Configure_Req_Check\n");
  const auto check = ::NCP_Configure_Req_Check(packet.data, AnswerLimit(service.ppp.lcp));
  if (!check) {
    DebugError("%a", check.error());
    return Status::OutOfResources;
  }
  IpcpService& ipcp = service.ppp.ipcp;
  if (check->zero_address) ++service.ppp.lcp.discard_counter;
  if (check->address) {
    ipcp.addresses.address = *check->address;
    TraceAddress("NCP_IP_ADDRESS", *check->address);
  }
  if (check->primary_dns) {
    ipcp.addresses.primary_dns = *check->primary_dns;
    TraceAddress("NCP_PRIMARY_DNS_ADDRESS", *check->primary_dns);
  }
  if (check->secondary_dns) {
    ipcp.addresses.secondary_dns = *check->secondary_dns;
    TraceAddress("NCP_SECONDARY_DNS_ADDRESS", *check->secondary_dns);
  }
  if (check->answer.verdict == ConfigureVerdict::Reject) {
    LCP_Send_Answer(service, PppCode::ConfigureReject, check->answer.options);
    return Status::Unsupported;
  }
  LCP_Send_Answer(service, PppCode::ConfigureAck, check->answer.options);
  return Status::Success;
}

Status NCP_Configure_Nak_Check(PPPOE_SERVICE& service, const PppPacket& packet) {
  const auto rejected = ::NCP_Configure_Nak_Check(packet.data, service.ppp.ipcp.addresses,
                                                  AnswerLimit(service.ppp.lcp));
  if (!rejected) {
    DebugError("%a", rejected.error());
    return Status::OutOfResources;
  }
  if (rejected->empty()) return Status::Success;
  LCP_Send_Answer(service, PppCode::ConfigureReject, *rejected);
  return Status::Unsupported;
}

// The peer refused options of our request: without the address there is no session; without a
// DNS option the request goes out again without it.
Status NCP_IP_Configure_Reject_Check(PPPOE_SERVICE& service, const PppPacket& packet) {
  DebugPrint("NCP_IP_Configure_Reject_Check\n");
  const auto rejects = ::NCP_IP_Configure_Reject_Check(packet.data);
  if (!rejects) {
    DebugError("%a", rejects.error());
    return Status::OutOfResources;
  }
  IpcpService& ipcp = service.ppp.ipcp;
  if (rejects->primary_dns) ipcp.primary_dns_option = false;
  if (rejects->secondary_dns) ipcp.secondary_dns_option = false;
  if (rejects->address) return Status::Unsupported;
  if (rejects->primary_dns || rejects->secondary_dns) NCP_IP_Send_Config_Req(service);
  return Status::Success;
}

void LcpDown(PPPOE_SERVICE& service) {
  service.ppp.ipcp.IPCPCurrentState = Stopped;
  service.ppp.lcp.LCPCurrentState = Stopped;
}

void NCP_IP_Stopping_State(PPPOE_SERVICE& service, const PppPacket& packet) {
  switch (PppCode{packet.code}) {
    case PppCode::ConfigureRequest:
    case PppCode::ConfigureAck:
    case PppCode::ConfigureNak:
    case PppCode::EchoReply: ++service.ppp.lcp.discard_counter; return;
    case PppCode::ConfigureReject:
      if (NCP_IP_Configure_Reject_Check(service, packet) != Status::Unsupported) LcpDown(service);
      return;
    case PppCode::TerminateRequest:
      LCP_Send_Terminate_Ack(service, packet);
      service.ppp.ipcp.IPCPCurrentState = Starting;
      service.ppp.lcp.LCPCurrentState = Starting;
      return;
    case PppCode::TerminateAck: return LcpDown(service);
    default: return LCP_Send_Code_Reject(service, packet);
  }
}

void NCP_IP_Req_Sent_State(PPPOE_SERVICE& service, const PppPacket& packet) {
  IpcpService& ipcp = service.ppp.ipcp;
  switch (PppCode{packet.code}) {
    case PppCode::ConfigureRequest:
      if (NCP_Configure_Req_Check(service, packet) == Status::Success)
        ipcp.IPCPCurrentState = AckSent;
      return;
    case PppCode::ConfigureAck: ipcp.IPCPCurrentState = AckRcvd; return;
    case PppCode::ConfigureNak:
      if (NCP_Configure_Nak_Check(service, packet) == Status::Success)
        NCP_IP_Send_Config_Req(service);
      return;
    case PppCode::ConfigureReject:
      if (NCP_IP_Configure_Reject_Check(service, packet) == Status::Unsupported) LcpDown(service);
      return;
    case PppCode::TerminateRequest: return LCP_Send_Terminate_Ack(service, packet);
    case PppCode::TerminateAck: return;
    default: return LCP_Send_Code_Reject(service, packet);
  }
}

void NCP_IP_Ack_Rcvd_State(PPPOE_SERVICE& service, const PppPacket& packet) {
  IpcpService& ipcp = service.ppp.ipcp;
  switch (PppCode{packet.code}) {
    case PppCode::ConfigureRequest:
      if (NCP_Configure_Req_Check(service, packet) == Status::Success)
        ipcp.IPCPCurrentState = Opened;
      return;
    case PppCode::ConfigureAck:
      if (Succeeded(NCP_IP_Send_Config_Req(service))) ipcp.IPCPCurrentState = ReqSent;
      return;
    case PppCode::ConfigureNak:
      if (NCP_Configure_Nak_Check(service, packet) == Status::Success &&
          Succeeded(NCP_IP_Send_Config_Req(service)))
        ipcp.IPCPCurrentState = ReqSent;
      return;
    case PppCode::ConfigureReject:
      if (NCP_IP_Configure_Reject_Check(service, packet) == Status::Unsupported)
        LcpDown(service);
      else
        ipcp.IPCPCurrentState = ReqSent;
      return;
    case PppCode::TerminateRequest:
      LCP_Send_Terminate_Ack(service, packet);
      ipcp.IPCPCurrentState = ReqSent;
      return;
    case PppCode::TerminateAck: ipcp.IPCPCurrentState = ReqSent; return;
    default: return LCP_Send_Code_Reject(service, packet);
  }
}

void NCP_IP_Ack_Sent_State(PPPOE_SERVICE& service, const PppPacket& packet) {
  IpcpService& ipcp = service.ppp.ipcp;
  switch (PppCode{packet.code}) {
    case PppCode::ConfigureRequest:
      if (NCP_Configure_Req_Check(service, packet) == Status::Unsupported)
        ipcp.IPCPCurrentState = ReqSent;
      return;
    case PppCode::ConfigureAck:
      DebugPrint("IPCP Current State = OPENED\n");
      ipcp.IPCPCurrentState = Opened;
      return;
    case PppCode::ConfigureNak:
      if (NCP_Configure_Nak_Check(service, packet) != Status::Unsupported)
        NCP_IP_Send_Config_Req(service);
      return;
    case PppCode::ConfigureReject:
      if (NCP_IP_Configure_Reject_Check(service, packet) == Status::Unsupported) LcpDown(service);
      return;
    case PppCode::TerminateRequest:
      LCP_Send_Terminate_Ack(service, packet);
      ipcp.IPCPCurrentState = ReqSent;
      return;
    case PppCode::TerminateAck: return;
    default: return LCP_Send_Code_Reject(service, packet);
  }
}

void NCP_IP_Opened_State(PPPOE_SERVICE& service, const PppPacket& packet) {
  IpcpService& ipcp = service.ppp.ipcp;
  switch (PppCode{packet.code}) {
    case PppCode::ConfigureRequest: {
      NCP_IP_Send_Config_Req(service);
      const Status status = NCP_Configure_Req_Check(service, packet);
      if (status == Status::Unsupported)
        ipcp.IPCPCurrentState = ReqSent;
      else if (status == Status::Success)
        ipcp.IPCPCurrentState = AckSent;
      return;
    }
    case PppCode::ConfigureAck:
    case PppCode::TerminateAck:
      NCP_IP_Send_Config_Req(service);
      ipcp.IPCPCurrentState = ReqSent;
      return;
    case PppCode::ConfigureNak:
      if (NCP_Configure_Nak_Check(service, packet) == Status::OutOfResources) return;
      NCP_IP_Send_Config_Req(service);
      ipcp.IPCPCurrentState = ReqSent;
      return;
    case PppCode::ConfigureReject:
      if (NCP_IP_Configure_Reject_Check(service, packet) == Status::Unsupported &&
          Succeeded(LCP_Send_Terminate_Req(service)))
        ipcp.IPCPCurrentState = Stopping;
      return;
    case PppCode::TerminateRequest:
      ipcp.IPCPCurrentState = Stopping;
      return LCP_Send_Terminate_Ack(service, packet);
    default: return LCP_Send_Code_Reject(service, packet);
  }
}

}  // namespace

void PPP_NCP_IP_Interpret(PPPOE_SERVICE& service, const PppPacket& packet) {
  DebugPrint("PPP NCP IP Interpret\n");
  LCP_SERVICE& lcp = service.ppp.lcp;
  lcp.last_protocol = std::to_underlying(PppProtocol::Ipcp);
  lcp.ReceiveIdentifier = packet.identifier;
  switch (service.ppp.ipcp.IPCPCurrentState) {
    case Stopping: return NCP_IP_Stopping_State(service, packet);
    case ReqSent: return NCP_IP_Req_Sent_State(service, packet);
    case AckRcvd: return NCP_IP_Ack_Rcvd_State(service, packet);
    case AckSent: return NCP_IP_Ack_Sent_State(service, packet);
    case Opened: return NCP_IP_Opened_State(service, packet);
    default: return;
  }
}

Status NCP_IP_Send_Config_Req(PPPOE_SERVICE& service) {
  DebugPrint("NCP_IP_Send_Config_Req\n");
  const IpcpService& ipcp = service.ppp.ipcp;
  const ByteVector options =
      IpcpRequestOptions(ipcp.addresses, ipcp.primary_dns_option, ipcp.secondary_dns_option);
  SendPpp(service, PppProtocol::Ipcp,
          BuildPppPacket(std::to_underlying(PppCode::ConfigureRequest),
                         ++Client().request_identifier, options));
  AwaitAnswer(service.ppp, PppRequest::Ipcp);
  return Status::Success;
}
