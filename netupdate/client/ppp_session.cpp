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
  if (!challenge) return DebugError("CHAP Challenge dropped: %a", challenge.error());
  ByteVector response =
      BuildChapResponse(*challenge, service.ppp.login_password, service.ppp.login_name);
  // Before the send: the answer may be heard while the response is still going out.
  service.ppp.chap.progress = AuthProgress::RequestSent;
  ReportIfFailed(SendPpp(service, PppProtocol::Chap, response), "CHAP Response not sent");
  Wipe(response);
}

}  // namespace

void StartIpcp(PPPOE_SERVICE& service) {
  RaiseIpcp(service, PppEvent::Open);
  RaiseIpcp(service, PppEvent::Up);
}

void PPP_CHAP_Interpret(PPPOE_SERVICE& service, const PppPacket& packet) {
  DebugPrint("PPP_CHAP_Interpret\n");
  if (service.ppp.lcp.LCPCurrentState != Opened)
    return DebugError("CHAP packet dropped: the link is not open\n");
  ChapService& chap = service.ppp.chap;
  switch (ChapCode{packet.code}) {
    case ChapCode::Challenge: return CHAP_Send_Response(service, packet);
    case ChapCode::Success: chap.progress = AuthProgress::Accepted; return StartIpcp(service);
    case ChapCode::Failure: chap.progress = AuthProgress::Refused; return;
    default: return;
  }
}

void PPP_PAP_Interpret(PPPOE_SERVICE& service, const PppPacket& packet) {
  DebugPrint("PPP_PAP_Interpret\n");
  if (service.ppp.lcp.LCPCurrentState != Opened)
    return DebugError("PAP packet dropped: the link is not open\n");
  PapService& pap = service.ppp.pap;
  switch (PapCode{packet.code}) {
    case PapCode::AuthenticateAck:
      DebugPrint("Authentication Success\n");
      pap.progress = AuthProgress::Accepted;
      StartIpcp(service);
      DebugPrint("IPCP CurrentState set to REQ_SENT\n");
      return;
    case PapCode::AuthenticateNak: pap.progress = AuthProgress::Refused; return;
    default: return;
  }
}

void PPP_EnvironmentInit(PPPOE_SERVICE& service, const PPPOE_CONFIG& config) {
  DebugPrint("PPP Environment Init\n");
  PppContext& ppp = service.ppp;
  ppp = {};
  // Zero would mean no magic number.
  ppp.lcp.magic_number = std::max(GetRandomNumber(), uint32_t{1});
  ppp.lcp.mru_option = config.MruOptionFlag != 0;
  ppp.login_name.assign(config.Login_Name, config.LoginNameLength);
  ppp.login_password.assign(config.Login_Password, config.LoginPasswordLength);
  ppp.ipcp.configured_address = config.IpAddress;
  ppp.ipcp.addresses.primary_dns = config.PrimaryDns;
  ppp.ipcp.addresses.secondary_dns = config.SecondaryDns;
  Client().peer_authentication = PeerAuthentication::None;
}

namespace {

// RFC 1661 runs the restart timer in these states only.
bool Timed(PppState state) {
  return state == Closing || state == Stopping || state == ReqSent || state == AckRcvd ||
         state == AckSent;
}

// True when the automaton's restart timer has run out.
bool Expired(PppState state, PppNegotiation& negotiation) {
  if (!Timed(state)) {
    negotiation.periods_waited = 0;
    return false;
  }
  if (++negotiation.periods_waited < kPppRestartPeriods) return false;
  negotiation.periods_waited = 0;
  return true;
}

}  // namespace

void TickRestartTimers(PPPOE_SERVICE& service) {
  PppContext& ppp = service.ppp;
  if (Expired(ppp.lcp.LCPCurrentState, ppp.lcp.negotiation)) RaiseLcp(service, PppEvent::Timeout);
  // The Authenticate-Ack starts IPCP; the Nak refuses. Neither may come once the link is gone.
  if (ppp.pap.progress == AuthProgress::RequestSent && ppp.lcp.LCPCurrentState == Opened &&
      ++ppp.pap.periods_waited >= kPppRestartPeriods) {
    ReportIfFailed(PAP_Send_Authentication(service), "PAP Authenticate-Request not sent again");
  }
  if (Expired(ppp.ipcp.IPCPCurrentState, ppp.ipcp.negotiation))
    RaiseIpcp(service, PppEvent::Timeout);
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
    case PppPhase::Pap: return opened ? PAP_Send_Authentication(service) : Status::Success;
    case PppPhase::Chap: return Status::Success;
    case PppPhase::Ipcp: return opened ? NCP_IP_Send_Config_Req(service) : Status::Success;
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
      // NotReady when nothing came in: the condition is what the wait reads.
      [&] { (void)service.mnp->Poll(service.mnp.get()); });
  if (status == Status::Timeout) DebugError("PPP wait time out\n");
  if (Failed(status) || done()) return status;
  return Status::Aborted;
}

// Waits for the authentication that the peer asked for, and for IPCP to come up after it.
Status Authenticate(PPPOE_SERVICE& service) {
  PppContext& ppp = service.ppp;
  const auto refused = [&](const volatile AuthProgress& progress) {
    return progress == AuthProgress::Refused;
  };
  switch (Client().peer_authentication) {
    case PeerAuthentication::Chap: {
      DebugPrint("!!PPP CHAP Configure Request!!\n");
      service.config->CurrentProtocol = std::to_underlying(PppProtocol::Chap);
      ppp.phase = PppPhase::Chap;
      TRY(WaitFor(service, [&] {
        return refused(ppp.chap.progress) || ppp.chap.progress == AuthProgress::Accepted;
      }));
      if (refused(ppp.chap.progress)) {
        service.failure = PppoeFailure::ChapRefused;
        DebugError("CHAP_FAIL\n");
        return Status::InvalidParameter;
      }
      return Status::Success;
    }
    case PeerAuthentication::Pap: {
      DebugPrint("!!PPP PAP Configure Request!!\n");
      service.config->CurrentProtocol = std::to_underlying(PppProtocol::Pap);
      ppp.phase = PppPhase::Pap;
      // One that does not go out is sent again by the restart timer.
      ReportIfFailed(Check_PPP_Output(service, PppCode{0}), "PAP Authenticate-Request not sent");
      TRY(WaitFor(service, [&] {
        return refused(ppp.pap.progress) || ppp.pap.progress == AuthProgress::Accepted;
      }));
      if (refused(ppp.pap.progress)) {
        service.failure = PppoeFailure::PapRefused;
        DebugError("PAP_FAIL\n");
        return Status::InvalidParameter;
      }
      return Status::Success;
    }
    case PeerAuthentication::None: return Status::Success;  // IPCP came up with the link.
  }
  return Status::Unsupported;
}

// The session's failure as Session reports it: a phase that the link's end or IPCP's cut short.
Status SessionFailure(const PPPOE_SERVICE& service, Status status) {
  if (status != Status::Aborted) return status;
  if (service.failure == PppoeFailure::LcpDown) DebugError("LCP_FAIL\n");
  if (service.failure == PppoeFailure::IpcpDown) DebugError("IPCP_FAIL\n");
  return Status::Unsupported;
}

}  // namespace

Status Session(NET_PPPOE_PROTOCOL*, PPPOE_SERVICE* service, efi::Ipv4Address* local_address,
               efi::Ipv4Address* dns_server) {
  DebugPrint("PPPOE Session Phase start\n");
  if (!IsLiveService(service, "Session") || !local_address || !dns_server)
    return Status::InvalidParameter;
  if (service->PPPOEState != PppoeState::Session) return Status::NotReady;
  PppContext& ppp = service->ppp;
  service->config->CurrentProtocol = std::to_underlying(PppProtocol::Lcp);
  // A request that does not go out is sent again by the restart timer.
  ReportIfFailed(Check_PPP_Output(*service, PppCode::ConfigureRequest),
                 "LCP Configure-Request not sent");
  Status status = WaitFor(*service, [&] { return ppp.lcp.LCPCurrentState == Opened; });
  if (Succeeded(status)) status = Authenticate(*service);
  if (Failed(status)) return SessionFailure(*service, status);

  // Our request follows the peer's, whose address it then names; a peer that waits for ours
  // has it from the restart timer.
  DebugPrint("!!PPP IPCP Configure Request!!\n");
  service->config->CurrentProtocol = std::to_underlying(PppProtocol::Ipcp);
  ppp.phase = PppPhase::Ipcp;
  status = WaitFor(*service, [&] { return ppp.ipcp.IPCPCurrentState != ReqSent; });
  if (Succeeded(status) && ppp.ipcp.IPCPCurrentState == AckSent)
    ReportIfFailed(Check_PPP_Output(*service, PppCode{0}), "IPCP Configure-Request not sent");
  if (Succeeded(status))
    status = WaitFor(*service, [&] { return ppp.ipcp.IPCPCurrentState == Opened; });
  if (Failed(status)) return SessionFailure(*service, status);
  *local_address = ppp.ipcp.addresses.address;
  *dns_server = ppp.ipcp.addresses.primary_dns;
  DebugPrint("!!PPP Connect IpConfig!!\n");
  status = Init_MnpConfig(service->own_mac, service->ac_mac, service->session_id);
  if (Failed(status)) DebugError("Init_MnpConfig = %r\n", status);
  return status;
}
