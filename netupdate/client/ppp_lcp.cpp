#include <algorithm>

#include "netupdate/client/client_state.h"
#include "netupdate/client/dns_resolver.h"
#include "netupdate/client/pppoe_service.h"
#include "platform/byte_writer.h"
#include "platform/debug.h"
#include "platform/secret.h"

namespace {

using enum PppState;

uint8_t NextIdentifier() { return ++Client().request_identifier; }

void Send(PPPOE_SERVICE& service, PppProtocol protocol, uint8_t code, uint8_t identifier,
          Bytes data) {
  SendPpp(service, protocol, BuildPppPacket(code, identifier, data));
}

void SendCode(PPPOE_SERVICE& service, PppProtocol protocol, PppCode code, uint8_t identifier,
              Bytes data) {
  Send(service, protocol, std::to_underlying(code), identifier, data);
}

// Sends the Ack, Nak or Reject of a check; the result is what the state handlers go by.
Status Answer(PPPOE_SERVICE& service, const RequestAnswer& answer) {
  switch (answer.verdict) {
    case ConfigureVerdict::Ack:
      DebugPrint("LCP Send ACK Message\n");
      LCP_Send_Answer(service, PppCode::ConfigureAck, answer.options);
      return Status::Success;
    case ConfigureVerdict::Nak:
      DebugPrint("LCP Send NACK Message\n");
      LCP_Send_Answer(service, PppCode::ConfigureNak, answer.options);
      return Status::Unsupported;
    case ConfigureVerdict::Reject:
      LCP_Send_Answer(service, PppCode::ConfigureReject, answer.options);
      return Status::Unsupported;
  }
  return Status::Unsupported;
}

size_t AnswerLimit(const LCP_SERVICE& lcp) { return lcp.mru - kPppPacketHeadSize; }

Status LCP_Configure_Req_Check(PPPOE_SERVICE& service, const PppPacket& packet) {
  DebugPrint("LCP_Configure_Req_Check\n");
  LCP_SERVICE& lcp = service.ppp.lcp;
  const auto check =
      ::LCP_Configure_Req_Check(packet.data, lcp.magic_number, GetRandomNumber(), AnswerLimit(lcp));
  if (!check) {
    DebugError("%a", check.error());
    return Status::OutOfResources;
  }
  if (check->peer_mru) lcp.peer_mru = *check->peer_mru;
  if (check->peer_authentication != PeerAuthentication::None)
    Client().peer_authentication = check->peer_authentication;
  return Answer(service, check->answer);
}

Status LCP_Configure_Nak_Check(PPPOE_SERVICE& service, const PppPacket& packet) {
  const auto nak =
      ::LCP_Configure_Nak_Check(packet.data, service.ppp.lcp.magic_number, GetRandomNumber());
  if (!nak) {
    DebugError("%a", nak.error());
    return Status::OutOfResources;
  }
  if (!*nak) return Status::Success;
  LCP_Send_Answer(service, PppCode::ConfigureNak, **nak);
  return Status::Unsupported;
}

Status LCP_Configure_Reject_Check(const PppPacket& packet) {
  const auto options = ParsePppOptions(packet.data);
  return options ? Status::Success : Status::OutOfResources;
}

void LCP_Send_Echo_Reply(PPPOE_SERVICE& service, const PppPacket& request) {
  if (request.data.size() < sizeof(uint32_t)) return DebugError("LCP Echo-Request too short\n");
  ByteWriter data;
  data.WriteBigEndian(service.ppp.lcp.magic_number).WriteBytes(request.data.subspan(4));
  DebugPrint("LCP Send Echo Reply\n");
  SendCode(service, PppProtocol::Lcp, PppCode::EchoReply, request.identifier, data.View());
}

void Discard(LCP_SERVICE& lcp) { ++lcp.discard_counter; }

void LCP_Closing_State(PPPOE_SERVICE& service, const PppPacket& packet) {
  DebugPrint("LCP Closing State\n");
  LCP_SERVICE& lcp = service.ppp.lcp;
  switch (PppCode{packet.code}) {
    case PppCode::TerminateRequest: return LCP_Send_Terminate_Ack(service, packet);
    case PppCode::TerminateAck:
    case PppCode::CodeReject: lcp.LCPCurrentState = Closed; return;
    case PppCode::ConfigureRequest:
    case PppCode::ConfigureAck:
    case PppCode::ConfigureNak:
    case PppCode::ConfigureReject:
    case PppCode::EchoRequest:
    case PppCode::DiscardRequest: return Discard(lcp);
    default: return LCP_Send_Code_Reject(service, packet);
  }
}

void LCP_Stopping_State(PPPOE_SERVICE& service, const PppPacket& packet) {
  DebugPrint("LCP Stopping State\n");
  LCP_SERVICE& lcp = service.ppp.lcp;
  switch (PppCode{packet.code}) {
    case PppCode::TerminateRequest:
      LCP_Send_Terminate_Ack(service, packet);
      lcp.LCPCurrentState = Starting;
      return;
    case PppCode::TerminateAck:
    case PppCode::CodeReject: lcp.LCPCurrentState = Stopped; return;
    case PppCode::ConfigureRequest:
    case PppCode::ConfigureAck:
    case PppCode::ConfigureNak:
    case PppCode::ConfigureReject:
    case PppCode::EchoRequest:
    case PppCode::DiscardRequest: return Discard(lcp);
    default: return LCP_Send_Code_Reject(service, packet);
  }
}

// What Req-Sent, Ack-Rcvd and Ack-Sent share.
bool CommonCode(PPPOE_SERVICE& service, const PppPacket& packet) {
  LCP_SERVICE& lcp = service.ppp.lcp;
  switch (PppCode{packet.code}) {
    case PppCode::CodeReject: lcp.LCPCurrentState = Stopped; return true;
    case PppCode::EchoRequest: LCP_Send_Echo_Reply(service, packet); return true;
    case PppCode::DiscardRequest: Discard(lcp); return true;
    case PppCode::ConfigureRequest:
    case PppCode::ConfigureAck:
    case PppCode::ConfigureNak:
    case PppCode::ConfigureReject:
    case PppCode::TerminateRequest:
    case PppCode::TerminateAck: return false;
    default: LCP_Send_Code_Reject(service, packet); return true;
  }
}

void LCP_Req_Sent_State(PPPOE_SERVICE& service, const PppPacket& packet) {
  DebugPrint("LCP Req Sent State\n");
  if (CommonCode(service, packet)) return;
  LCP_SERVICE& lcp = service.ppp.lcp;
  switch (PppCode{packet.code}) {
    case PppCode::ConfigureRequest:
      if (LCP_Configure_Req_Check(service, packet) == Status::Success)
        lcp.LCPCurrentState = AckSent;
      return;
    case PppCode::ConfigureAck: lcp.LCPCurrentState = AckRcvd; return;
    case PppCode::ConfigureNak:
      if (LCP_Configure_Nak_Check(service, packet) == Status::Unsupported)
        LCP_Send_Config_Req(service);
      return;
    case PppCode::ConfigureReject:
      if (LCP_Configure_Reject_Check(packet) == Status::Unsupported) LCP_Send_Config_Req(service);
      return;
    case PppCode::TerminateRequest: return LCP_Send_Terminate_Ack(service, packet);
    default: return;
  }
}

void LCP_Ack_Rcvd_State(PPPOE_SERVICE& service, const PppPacket& packet) {
  DebugPrint("LCP Ack Rcvd State\n");
  if (CommonCode(service, packet)) return;
  LCP_SERVICE& lcp = service.ppp.lcp;
  switch (PppCode{packet.code}) {
    case PppCode::ConfigureRequest:
      if (LCP_Configure_Req_Check(service, packet) != Status::Unsupported) {
        lcp.LCPCurrentState = Opened;
        lcp.echo_counter = 0;
      }
      return;
    case PppCode::ConfigureAck:
      LCP_Send_Config_Req(service);
      lcp.LCPCurrentState = ReqSent;
      return;
    case PppCode::ConfigureNak:
      if (LCP_Configure_Nak_Check(service, packet) != Status::Unsupported) {
        LCP_Send_Config_Req(service);
        lcp.LCPCurrentState = ReqSent;
      }
      return;
    case PppCode::ConfigureReject:
      if (LCP_Configure_Reject_Check(packet) != Status::Unsupported) {
        LCP_Send_Config_Req(service);
        lcp.LCPCurrentState = ReqSent;
      }
      return;
    case PppCode::TerminateRequest:
      LCP_Send_Terminate_Ack(service, packet);
      lcp.LCPCurrentState = ReqSent;
      return;
    case PppCode::TerminateAck: lcp.LCPCurrentState = ReqSent; return;
    default: return;
  }
}

void LCP_Ack_Sent_State(PPPOE_SERVICE& service, const PppPacket& packet) {
  DebugPrint("LCP Ack Sent State\n");
  if (CommonCode(service, packet)) return;
  LCP_SERVICE& lcp = service.ppp.lcp;
  switch (PppCode{packet.code}) {
    case PppCode::ConfigureRequest:
      if (LCP_Configure_Req_Check(service, packet) != Status::Success)
        lcp.LCPCurrentState = ReqSent;
      return;
    case PppCode::ConfigureAck:
      DebugPrint("Set LCPCurrentState to OPEND\n");
      lcp.LCPCurrentState = Opened;
      lcp.echo_counter = 0;
      return;
    case PppCode::ConfigureNak:
      if (LCP_Configure_Nak_Check(service, packet) != Status::Unsupported)
        LCP_Send_Config_Req(service);
      return;
    case PppCode::ConfigureReject:
      if (LCP_Configure_Reject_Check(packet) == Status::Unsupported) LCP_Send_Config_Req(service);
      return;
    case PppCode::TerminateRequest:
      LCP_Send_Terminate_Ack(service, packet);
      lcp.LCPCurrentState = ReqSent;
      return;
    default: return;
  }
}

void LCP_Opened_State(PPPOE_SERVICE& service, const PppPacket& packet) {
  DebugPrint("LCP Open State\n");
  DebugPrint("received LCP code is %d\n", packet.code);
  LCP_SERVICE& lcp = service.ppp.lcp;
  const auto resend = [&] {
    if (Succeeded(LCP_Send_Config_Req(service))) lcp.LCPCurrentState = ReqSent;
  };
  switch (PppCode{packet.code}) {
    case PppCode::ConfigureRequest: {
      LCP_Send_Config_Req(service);
      const Status status = LCP_Configure_Req_Check(service, packet);
      if (status == Status::Unsupported)
        lcp.LCPCurrentState = ReqSent;
      else if (status == Status::Success)
        lcp.LCPCurrentState = AckSent;
      return;
    }
    case PppCode::ConfigureAck: return resend();
    case PppCode::ConfigureNak:
      if (LCP_Configure_Nak_Check(service, packet) == Status::Success) resend();
      return;
    case PppCode::ConfigureReject:
      if (LCP_Configure_Reject_Check(packet) == Status::Success) resend();
      return;
    case PppCode::TerminateRequest:
      lcp.LCPCurrentState = Stopping;
      return LCP_Send_Terminate_Ack(service, packet);
    case PppCode::TerminateAck: return resend();
    case PppCode::CodeReject:
      if (Succeeded(LCP_Send_Terminate_Req(service))) lcp.LCPCurrentState = Stopping;
      return;
    case PppCode::EchoRequest: return LCP_Send_Echo_Reply(service, packet);
    case PppCode::EchoReply: lcp.echo_counter = 0; return;
    case PppCode::DiscardRequest: return Discard(lcp);
    default: return LCP_Send_Code_Reject(service, packet);
  }
}

void PPP_LCP_Interpret(PPPOE_SERVICE& service, const PppPacket& packet) {
  LCP_SERVICE& lcp = service.ppp.lcp;
  lcp.ReceiveIdentifier = packet.identifier;
  lcp.last_protocol = std::to_underlying(PppProtocol::Lcp);
  DebugPrint("LCPCurrentState = %x\n", lcp.LCPCurrentState);
  DebugPrint("PPP_LCP_Interpret\n");
  switch (lcp.LCPCurrentState) {
    case Closing: return LCP_Closing_State(service, packet);
    case Stopping: return LCP_Stopping_State(service, packet);
    case ReqSent: return LCP_Req_Sent_State(service, packet);
    case AckRcvd: return LCP_Ack_Rcvd_State(service, packet);
    case AckSent: return LCP_Ack_Sent_State(service, packet);
    case Opened: return LCP_Opened_State(service, packet);
    default: return;
  }
}

void PAP_Send_Authentication(PPPOE_SERVICE& service) {
  DebugPrint("PAP Send Authentication\n");
  const PppContext& ppp = service.ppp;
  ByteVector packet = BuildPapRequest(NextIdentifier(), ppp.login_name, ppp.login_password);
  SendPpp(service, PppProtocol::Pap, packet);
  Wipe(packet);
  AwaitAnswer(service.ppp, PppRequest::Pap);
}

void PPP_PAP_Interpret(PPPOE_SERVICE& service, const PppPacket& packet) {
  DebugPrint("PPP_PAP_Interpret\n");
  switch (PapCode{packet.code}) {
    case PapCode::AuthenticateAck:
      DebugPrint("Authentication Success\n");
      service.ppp.ipcp.IPCPCurrentState = ReqSent;
      DebugPrint("IPCP CurrentState set to REQ_SENT\n");
      return;
    case PapCode::AuthenticateNak: service.ppp.pap.state = PapService::kRefused; return;
    default: return;
  }
}

void CHAP_Send_Response(PPPOE_SERVICE& service, const PppPacket& packet) {
  const auto challenge = ParseChapChallenge(packet);
  if (!challenge) return DebugError("%a", challenge.error());
  ByteVector response =
      BuildChapResponse(*challenge, service.ppp.login_password, service.ppp.login_name);
  SendPpp(service, PppProtocol::Chap, response);
  Wipe(response);
}

void PPP_CHAP_Interpret(PPPOE_SERVICE& service, const PppPacket& packet) {
  DebugPrint("PPP_CHAP_Interpret\n");
  if (service.ppp.lcp.LCPCurrentState != Opened) return;
  switch (ChapCode{packet.code}) {
    case ChapCode::Challenge: return CHAP_Send_Response(service, packet);
    case ChapCode::Success: service.ppp.ipcp.IPCPCurrentState = AckRcvd; return;
    case ChapCode::Failure: service.ppp.chap.state = ChapService::kRefused; return;
    default: return;
  }
}

void LCP_Send_Protocol_Reject(PPPOE_SERVICE& service, Bytes payload) {
  const size_t limit = AnswerLimit(service.ppp.lcp);
  const Bytes rejected = payload.first(std::min(payload.size(), limit));
  const uint8_t identifier = payload.size() > 3 ? payload[3] : 0;
  SendCode(service, PppProtocol::Lcp, PppCode::ProtocolReject, identifier, rejected);
}

}  // namespace

void PPP_EnvironmentInit(PPPOE_SERVICE& service, const PPPOE_CONFIG& config) {
  DebugPrint("PPP Environment Init\n");
  PppContext& ppp = service.ppp;
  ppp = {};
  // Zero would mean no magic number, and a request of another length than the one configured.
  ppp.lcp.magic_number = std::max(GetRandomNumber(), uint32_t{1});
  ppp.lcp.request_length = config.LcpRequestLength;
  ppp.lcp.mru_option = config.MruOptionFlag != 0;
  ppp.login_name.assign(config.Login_Name, config.LoginNameLength);
  ppp.login_password.assign(config.Login_Password, config.LoginPasswordLength);
  ppp.ipcp.configured_address = config.IpAddress;
  ppp.ipcp.addresses.primary_dns = config.PrimaryDns;
  ppp.ipcp.addresses.secondary_dns = config.SecondaryDns;
  Client().peer_authentication = PeerAuthentication::None;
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
    default: return LCP_Send_Protocol_Reject(service, payload);
  }
}

Status LCP_Send_Config_Req(PPPOE_SERVICE& service) {
  const LCP_SERVICE& lcp = service.ppp.lcp;
  ByteWriter options;
  if (lcp.mru_option)
    options.Write(std::to_underlying(LcpOption::Mru)).Write(uint8_t{4}).WriteBigEndian(lcp.mru);
  // The stored number: Echo-Replies and the loop check use the same one.
  if (lcp.magic_number)
    options.Write(std::to_underlying(LcpOption::MagicNumber))
        .Write(uint8_t{6})
        .WriteBigEndian(lcp.magic_number);
  if (lcp.request_length != kPppPacketHeadSize + options.Size()) return Status::InvalidParameter;
  DebugPrint("LCP Send Config Req\n");
  SendCode(service, PppProtocol::Lcp, PppCode::ConfigureRequest, NextIdentifier(), options.View());
  AwaitAnswer(service.ppp, PppRequest::Lcp);
  return Status::Success;
}

void AwaitAnswer(PppContext& ppp, PppRequest request) {
  ppp.awaited = request;
  ppp.periods_unanswered = 0;
}

void RestartUnansweredRequest(PPPOE_SERVICE& service) {
  PppContext& ppp = service.ppp;
  if (ppp.awaited == PppRequest::None || ++ppp.periods_unanswered < kPppRestartPeriods) return;
  // Until our request is acknowledged, each side is in Req-Sent or Ack-Sent.
  const auto unanswered = [](PppState state) { return state == ReqSent || state == AckSent; };
  const PppRequest request = std::exchange(ppp.awaited, PppRequest::None);
  switch (request) {
    case PppRequest::Lcp:
      if (unanswered(ppp.lcp.LCPCurrentState)) LCP_Send_Config_Req(service);
      return;
    // The Authenticate-Ack starts IPCP; the Nak refuses.
    case PppRequest::Pap:
      if (ppp.pap.state == PapService::kRequestSent && ppp.ipcp.IPCPCurrentState == Initial)
        PAP_Send_Authentication(service);
      return;
    case PppRequest::Ipcp:
      if (unanswered(ppp.ipcp.IPCPCurrentState)) NCP_IP_Send_Config_Req(service);
      return;
    case PppRequest::None: return;
  }
}

Status LCP_Send_Terminate_Req(PPPOE_SERVICE& service) {
  SendCode(service, PppProtocol::Lcp, PppCode::TerminateRequest, NextIdentifier(), {});
  return Status::Success;
}

void LCP_Send_Answer(PPPOE_SERVICE& service, PppCode code, Bytes data) {
  const LCP_SERVICE& lcp = service.ppp.lcp;
  SendCode(service, PppProtocol{lcp.last_protocol}, code, lcp.ReceiveIdentifier, data);
}

void LCP_Send_Terminate_Ack(PPPOE_SERVICE& service, const PppPacket& request) {
  const PppProtocol protocol = PppProtocol{service.ppp.lcp.last_protocol};
  SendCode(service, protocol, PppCode::TerminateAck, request.identifier, request.data);
  service.ppp.phase = protocol == PppProtocol::Ipcp ? PppPhase::Ipcp : PppPhase::Lcp;
}

void LCP_Send_Code_Reject(PPPOE_SERVICE& service, const PppPacket& rejected) {
  const PppProtocol protocol = PppProtocol{service.ppp.lcp.last_protocol};
  const Bytes packet =
      rejected.packet.first(std::min(rejected.packet.size(), AnswerLimit(service.ppp.lcp)));
  SendCode(service, protocol, PppCode::CodeReject, rejected.identifier, packet);
  service.ppp.phase = protocol == PppProtocol::Ipcp ? PppPhase::Ipcp : PppPhase::Lcp;
}

Status Check_PPP_Output(PPPOE_SERVICE& service, PppCode code) {
  DebugPrint("Check PPP Output\n");
  PppContext& ppp = service.ppp;
  const bool opened = ppp.lcp.LCPCurrentState == Opened;
  switch (ppp.phase) {
    case PppPhase::Lcp: {
      const PppState state = ppp.lcp.LCPCurrentState;
      if (state != Closed && state != Opened && !ppp.request_pending) return Status::Success;
      ppp.request_pending = false;
      if (code == PppCode::ConfigureRequest) {
        DebugPrint("PPP LCP Configure Request\n");
        return LCP_Send_Config_Req(service);
      }
      if (code == PppCode::TerminateRequest) {
        DebugPrint("PPP LCP Send Terminate Req\n");
        return LCP_Send_Terminate_Req(service);
      }
      return Status::Success;
    }
    case PppPhase::Pap:
      if (opened) {
        PAP_Send_Authentication(service);
        ppp.pap.state = PapService::kRequestSent;
      }
      return Status::Success;
    case PppPhase::Chap: return Status::Success;
    case PppPhase::Ipcp:
      if (opened) NCP_IP_Send_Config_Req(service);
      return Status::Success;
    default: return Status::InvalidParameter;
  }
}

namespace {

// Polls until `done` holds, the failure code is set, or the phase has taken too long.
template <class Done>
Status WaitFor(PPPOE_SERVICE& service, Done done) {
  auto deadline = Deadline::After(kPppPhaseWait);
  if (!deadline) return deadline.error();
  while (!done()) {
    if (service.failure != PppoeFailure::None) return Status::Aborted;
    if (deadline->Passed()) {
      DebugError("PPP wait time out\n");
      return Status::Timeout;
    }
    service.mnp->Poll(service.mnp);
  }
  return Status::Success;
}

Status Authenticate(PPPOE_SERVICE& service) {
  PppContext& ppp = service.ppp;
  switch (Client().peer_authentication) {
    case PeerAuthentication::Chap: {
      DebugPrint("!!PPP CHAP Configure Request!!\n");
      service.config->CurrentProtocol = std::to_underlying(PppProtocol::Chap);
      ppp.phase = PppPhase::Chap;
      // The peer's next frame may already have opened IPCP.
      const Status status = WaitFor(service, [&] {
        return ppp.chap.state == ChapService::kRefused || ppp.ipcp.IPCPCurrentState == AckRcvd ||
               ppp.ipcp.IPCPCurrentState == Opened;
      });
      if (Failed(status)) return status;
      if (ppp.chap.state == ChapService::kRefused) {
        service.failure = PppoeFailure::ChapRefused;
        DebugError("CHAP_FAIL\n");
        return Status::InvalidParameter;
      }
      ppp.phase = PppPhase::Ipcp;
      TRY(WaitFor(service, [&] { return ppp.ipcp.IPCPCurrentState == Opened; }));
      ppp.ipcp.IPCPCurrentState = AckSent;
      return Status::Success;
    }
    case PeerAuthentication::Pap: {
      DebugPrint("!!PPP PAP Configure Request!!\n");
      service.config->CurrentProtocol = std::to_underlying(PppProtocol::Pap);
      ppp.phase = PppPhase::Pap;
      Check_PPP_Output(service, PppCode{0});
      const Status status = WaitFor(service, [&] {
        return ppp.pap.state == PapService::kRefused || ppp.ipcp.IPCPCurrentState == AckSent;
      });
      if (Failed(status)) return status;
      if (ppp.pap.state == PapService::kRefused) {
        service.failure = PppoeFailure::PapRefused;
        DebugError("PAP_FAIL\n");
        return Status::InvalidParameter;
      }
      return Status::Success;
    }
    case PeerAuthentication::None:
      // Without authentication IPCP starts at once, from Req-Sent.
      ppp.ipcp.IPCPCurrentState = ReqSent;
      return WaitFor(service, [&] { return ppp.ipcp.IPCPCurrentState == AckSent; });
  }
  return Status::Unsupported;
}

}  // namespace

Status Session(NET_PPPOE_PROTOCOL*, PPPOE_SERVICE* service, efi::Ipv4Address* local_address,
               efi::Ipv4Address* dns_server) {
  DebugPrint("PPPOE Session Phase start\n");
  if (!service || !local_address || !dns_server) return Status::InvalidParameter;
  if (service->PPPOEState != PppoeState::Session) return Status::NotReady;
  PppContext& ppp = service->ppp;
  service->config->CurrentProtocol = std::to_underlying(PppProtocol::Lcp);
  Check_PPP_Output(*service, PppCode::ConfigureRequest);
  Status status = WaitFor(*service, [&] { return ppp.lcp.LCPCurrentState == Opened; });
  if (Failed(status)) {
    if (service->failure == PppoeFailure::LcpDown) DebugError("LCP_FAIL\n");
    return status == Status::Aborted ? Status::Unsupported : status;
  }
  status = Authenticate(*service);
  if (Failed(status)) return status == Status::Aborted ? Status::Unsupported : status;

  DebugPrint("!!PPP IPCP Configure Request!!\n");
  service->config->CurrentProtocol = std::to_underlying(PppProtocol::Ipcp);
  ppp.phase = PppPhase::Ipcp;
  Check_PPP_Output(*service, PppCode{0});
  status = WaitFor(*service, [&] { return ppp.ipcp.IPCPCurrentState == Opened; });
  if (Failed(status)) {
    if (service->failure == PppoeFailure::IpcpDown) DebugError("IPCP_FAIL\n");
    return status == Status::Aborted ? Status::Unsupported : status;
  }
  *local_address = ppp.ipcp.addresses.address;
  *dns_server = ppp.ipcp.addresses.primary_dns;
  DebugPrint("!!PPP Connect IpConfig!!\n");
  status = Init_MnpConfig(service->own_mac, service->ac_mac, service->session_id);
  if (Failed(status)) DebugError("Init_MnpConfig = %r\n", status);
  return status;
}
