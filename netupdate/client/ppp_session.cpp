// The PPP session: the phases from LCP through the authentication to IPCP, and the small
// authentication exchanges of PAP and CHAP.
#include <algorithm>

#include "netupdate/client/client_state.h"
#include "netupdate/client/dns_resolver.h"
#include "netupdate/client/pppoe_service.h"
#include "platform/debug.h"
#include "platform/secret.h"

namespace {

using enum PppState;

void CHAP_Send_Response(PPPOE_SERVICE& service, const PppPacket& packet) {
  const auto challenge = ParseChapChallenge(packet);
  if (!challenge) return DebugError("%a", challenge.error());
  ByteVector response =
      BuildChapResponse(*challenge, service.ppp.login_password, service.ppp.login_name);
  SendPpp(service, PppProtocol::Chap, response);
  Wipe(response);
}

}  // namespace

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

// Polls until `done` holds (Success), the failure code is set (Aborted), or the phase has taken
// too long (Timeout).
template <class Done>
Status WaitFor(PPPOE_SERVICE& service, Done done) {
  const auto failed = [&] { return service.failure != PppoeFailure::None; };
  const Status status = PollUntil(
      kPppPhaseWait, [&] { return done() || failed(); },
      [&] { service.mnp->Poll(service.mnp.get()); });
  if (status == Status::Timeout) DebugError("PPP wait time out\n");
  if (Failed(status) || done()) return status;
  return Status::Aborted;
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
