// PPPoE discovery, its retry timer, the session frames' checks, and the service's life from
// PPPOEInit to PPPOE_Stop.
#include <algorithm>
#include <bit>

#include "netupdate/client/client_state.h"
#include "netupdate/client/dns_resolver.h"
#include "netupdate/client/pppoe_service.h"
#include "platform/byte_reader.h"
#include "platform/debug.h"
#include "platform/firmware.h"
#include "platform/secret.h"

namespace {

constexpr std::string_view kServiceName = "BIOS";
// What the configuration's service name points at.
uint8_t service_name_bytes[] = {'B', 'I', 'O', 'S'};
static_assert(sizeof(service_name_bytes) == kServiceName.size());
constexpr uint16_t kLcpRequestLength = 14;

bool SameBytes(Bytes a, Bytes b) { return std::ranges::equal(a, b); }

// The two tags of 8 bytes each, and a cookie no longer than the offer that carried it beside
// them, fit the frame; a cookie that does not is refused.
Status AddRequestTags(PppoeFrameBuilder& frame, const PPPOE_SERVICE& service, bool cookie) {
  TRY(frame.PPPOE_Add_Tag(PppoeTag::ServiceName, ElementBytes(kServiceName)));
  TRY(frame.PPPOE_Add_Tag(PppoeTag::HostUniq, AsBytes(service.PPPOEHostUniq)));
  if (cookie && service.ac_cookie_kept)
    TRY(frame.PPPOE_Add_Tag(PppoeTag::AcCookie, service.ac_cookie));
  return Status::Success;
}

// Failures are traced by PPPOE_Send_Frame; the retry timer sends PADI and PADR again.
void PPPOE_Send_PADI(PPPOE_SERVICE& service) {
  PppoeFrameBuilder frame{kBroadcastMac, service.own_mac, EtherType::Discovery, PppoeCode::Padi, 0};
  ++service.PPPOEHostUniq;
  if (Failed(AddRequestTags(frame, service, false)))
    return DebugError("PADI not sent: tags too long\n");
  (void)PPPOE_Send_Frame(service, frame.Take());
}

void PPPOE_Send_PADR(PPPOE_SERVICE& service) {
  PppoeFrameBuilder frame{service.ac_mac, service.own_mac, EtherType::Discovery, PppoeCode::Padr,
                          0};
  ++service.PPPOEHostUniq;
  if (Failed(AddRequestTags(frame, service, true)))
    return DebugError("PADR not sent: tags too long\n");
  (void)PPPOE_Send_Frame(service, frame.Take());
}

// The session ends whether or not the concentrator hears of it; PPPOE_Send_Frame traces why not.
void PPPOE_Send_PADT(PPPOE_SERVICE& service) {
  PppoeFrameBuilder frame{service.ac_mac, service.own_mac, EtherType::Discovery, PppoeCode::Padt,
                          service.session_id};
  (void)PPPOE_Send_Frame(service, frame.Take());
}

void PPPOE_TimerCallback(efi::EventHandle, void* context) {
  auto& service = *static_cast<PPPOE_SERVICE*>(context);
  PPPOE_CONFIG& config = *service.config;
  switch (service.PPPOEState) {
    case PppoeState::PadiSent:
    case PppoeState::PadrSent:
      if (config.RetryCounter >= kPppoeResends) {
        service.failure = PppoeFailure::Discovery;
        PPPOETerminate(service);
        return;
      }
      ++config.RetryCounter;
      if (service.PPPOEState == PppoeState::PadiSent)
        PPPOE_Send_PADI(service);
      else
        PPPOE_Send_PADR(service);
      return;
    case PppoeState::Session: {
      TickRestartTimers(service);
      const auto down = [](PppState state) {
        return state == PppState::Starting || state == PppState::Closed ||
               state == PppState::Stopped;
      };
      // A link that is being ended carries no authentication and no IPCP either.
      const auto ending = [&](PppState state) {
        return down(state) || state == PppState::Closing || state == PppState::Stopping;
      };
      if (ending(service.ppp.lcp.LCPCurrentState)) service.failure = PppoeFailure::LcpDown;
      if (down(service.ppp.ipcp.IPCPCurrentState)) service.failure = PppoeFailure::IpcpDown;
      return;
    }
    default: DebugPrint("PPPOE Debug Message:strange state %d\n", service.PPPOEState); return;
  }
}

void PPPOE_Receive_PADO(PPPOE_SERVICE& service, const PppoeFrame& frame,
                        const DiscoveryTags& tags) {
  if (tags.host_uniq_wrong_length) {
    DebugError("Host-Uniq tag has wrong length\n");
    return;
  }
  const bool service_matches = std::ranges::any_of(
      tags.service_names, [](Bytes name) { return SameBytes(name, ElementBytes(kServiceName)); });
  if (!tags.host_uniq) return DebugError("HaveHostUniq = 0\n");
  if (!tags.ac_name) return DebugError("ACName == NULL\n");
  if (tags.error) return DebugError("ERROR Type\n");
  if (*tags.host_uniq != service.PPPOEHostUniq)
    return DebugError("HostUniq = %x PPPOEService->PPPOEHostUniq = %x\n", *tags.host_uniq,
                      service.PPPOEHostUniq);
  if (!service_matches) return DebugError("CheckPassFlag = %x\n", 0);
  if (service.ac_name_kept && !SameBytes(service.ac_name, *tags.ac_name))
    return DebugError("AC Name different with earlier record\n");
  if (service.ac_cookie_kept && tags.ac_cookie && !SameBytes(service.ac_cookie, *tags.ac_cookie))
    return DebugError("AC Cookie different with earlier record\n");
  PPPOE_CONFIG& config = *service.config;
  if (!service.ac_name_kept) {
    service.ac_name = ToVector(*tags.ac_name);
    service.ac_name_kept = true;
    config.ACName = service.ac_name.data();
    config.ACNameLength = static_cast<uint32_t>(service.ac_name.size());
  }
  if (!service.ac_cookie_kept && tags.ac_cookie) {
    service.ac_cookie = ToVector(*tags.ac_cookie);
    service.ac_cookie_kept = true;
    config.ACCookie = service.ac_cookie.data();
    config.ACCookieLength = static_cast<uint32_t>(service.ac_cookie.size());
  }
  service.ac_mac = frame.header.source;
  service.last_discovery_frame.clear();
  service.PPPOEState = PppoeState::PadrSent;
  // Only an offer taken restarts the count, so that unfit offers cannot hold discovery open.
  service.config->RetryCounter = 0;
  PPPOE_Send_PADR(service);
}

void PPPOE_Receive_PADS(PPPOE_SERVICE& service, const PppoeFrame& frame,
                        const DiscoveryTags& tags) {
  if (tags.host_uniq_wrong_length) return DebugError("Host-Uniq tag has wrong length\n");
  if (tags.service_names.size() > 1) DebugPrint("more than one service name received\n");
  if (!tags.host_uniq || tags.service_names.empty()) return;
  if (tags.error && frame.header.session_id != 0) return;
  if (*tags.host_uniq != service.PPPOEHostUniq)
    return DebugError("wrong Host-Uniq: 0x%x\n", *tags.host_uniq);
  if (tags.error) {
    const Bytes text = tags.error_text;
    return DebugError("ErrorType: %a\n",
                      std::string_view{reinterpret_cast<const char*>(text.data()), text.size()});
  }
  const Bytes name = tags.service_names.back();
  DebugPrint("ServiceName = %a\n",
             std::string_view{reinterpret_cast<const char*>(name.data()), name.size()});
  if (!SameBytes(name, ElementBytes(kServiceName))) {
    PPPOE_Send_PADT(service);
    service.failure = PppoeFailure::Discovery;
    PPPOETerminate(service);
    return;
  }
  service.session_id = frame.header.session_id;
  service.last_discovery_frame.clear();
  service.PPPOEState = PppoeState::Session;
  service.ppp.phase = PppPhase::Lcp;
  service.ppp.request_pending = true;
  // The managed network filters by one EtherType alone, and the concentrator's PADT comes as a
  // discovery frame while the session runs: both must come through from now on.
  const Status status = PPPOE_ConfigMnp(service, kAnyEtherType);
  if (Failed(status)) DebugError("Mnp Configuration Data Fail = %r\n", status);
  RaiseLcp(service, PppEvent::Open);
  RaiseLcp(service, PppEvent::Up);
}

constexpr ServiceChild::Messages kMnpMessages{
    "Locate Mnp Service Binding Fail = %r\n", "Create Mnp Child Fail= %r\n",
    "Open Mnp Protocol Fail= %r\n", "Close Mnp Protocol Fail= %r\n",
    "Destroy Mnp Child Fail= %r\n"};
constexpr ServiceChild::Messages kIp4Messages{
    "Locate Ip Service Binding Protocol Fail= %r\n", "Create Ip Child Handle Fail = %r\n",
    "Open Ip Protocol Fail= %r\n", "Close Ip Protocol Fail= %r\n", "Destroy Ip Child Fail= %r\n"};

Status PPPOE_EnvironmentInit(NET_PPPOE_PROTOCOL* This, efi::Handle device,
                             std::unique_ptr<PPPOE_SERVICE>& made, PPPOE_CONFIG& config) {
  auto service = std::make_unique<PPPOE_SERVICE>();
  service->image = This->ImageHandle;
  service->device = device;
  service->config = &config;
  TRY(service->mnp.Open(device, efi::kManagedNetworkServiceBindingGuid, service->image,
                        kMnpMessages));
  service->ip4_child = TRY(ServiceChild::Open(device, efi::kIp4ServiceBindingGuid,
                                              efi::kIp4ProtocolGuid, service->image, kIp4Messages));
  Status status = PPPOE_ConfigMnp(*service, EtherType::Discovery);
  if (Failed(status)) {
    DebugError("Include Mnp Configuration Table Fail = %r\n", status);
    return status;
  }
  status = service->mnp->GetModeData(service->mnp.get(), nullptr, &service->snp_mode);
  if (Failed(status)) {
    DebugError("Get Underlayer Mode(SnpMode) Fail = %r\n", status);
    return status;
  }
  std::copy_n(service->snp_mode.current_address.bytes.begin(), service->own_mac.size(),
              service->own_mac.begin());
  config.ServiceName = service_name_bytes;
  config.ServiceNameLength = kServiceName.size();
  config.LcpRequestLength = kLcpRequestLength;
  config.MruOptionFlag = 1;
  config.Mru = kPppMru;
  config.AccmOptionFlag = 0;
  DebugPrint("PPPoE login name = %a\n",
             std::string_view{config.Login_Name, config.LoginNameLength});
  made = std::move(service);
  return Status::Success;
}

// The service of the last PPPOEInit, which lives until PPPOE_Stop or the next PPPOEInit.
CurrentRecord<PPPOE_SERVICE>& Services() {
  static CurrentRecord<PPPOE_SERVICE> services;
  return services;
}

// Ends the session (PADT) and the service, and only then reports whether the managed network
// went back to discovery frames.
Status EndService(PPPOE_SERVICE& service) {
  DisablePppoeData();
  PPPOETerminate(service);
  const Status status = PPPOE_ConfigMnp(service, EtherType::Discovery);
  if (Failed(status)) DebugError("Change Discovery Mode = %r\n", status);
  Services().End();
  return status;
}

}  // namespace

void PPPOE_Receive_Discovery(PPPOE_SERVICE& service, Bytes bytes) {
  const auto frame = PPPOE_Check_Packet(bytes);
  if (!frame) {
    DebugError("%a", frame.error());
    return DebugError("Packet is Invalid\n");
  }
  const auto tags = ParseDiscoveryTags(frame->payload);
  if (!tags) return DebugError("%a", tags.error());
  const bool broadcast = frame->header.destination == kBroadcastMac;
  // After the offer, only the chosen concentrator speaks for the session.
  const bool from_chosen = frame->header.source == service.ac_mac;
  switch (PppoeCode{frame->header.code}) {
    case PppoeCode::Pado:
      if (frame->header.session_id != 0) return DebugError("PADO with nonzero session id\n");
      if (broadcast) return DebugError("PADO Destion is broadcast address\n");
      if (service.PPPOEState != PppoeState::PadiSent)
        return DebugError("State Error: %d\n", service.PPPOEState);
      service.last_discovery_frame = ToVector(bytes);
      return PPPOE_Receive_PADO(service, *frame, *tags);
    case PppoeCode::Pads:
      if (broadcast) return DebugError("PADS Destion is broadcast address\n");
      if (service.PPPOEState != PppoeState::PadrSent)
        return DebugError("State Error: %d\n", service.PPPOEState);
      if (!from_chosen) return DebugError("PADS not from the chosen concentrator\n");
      service.last_discovery_frame = ToVector(bytes);
      return PPPOE_Receive_PADS(service, *frame, *tags);
    case PppoeCode::Padt:
      if (broadcast) return DebugError("PADT Destion is broadcast address\n");
      if (frame->header.session_id == 0) return DebugError("PADT with 0 session id\n");
      if (service.PPPOEState != PppoeState::Session)
        return DebugError("State Error: %d\n", service.PPPOEState);
      if (!from_chosen) return DebugError("PADT not from the chosen concentrator\n");
      if (frame->header.session_id == service.session_id) {
        service.PPPOEState = PppoeState::Terminated;
        service.failure = PppoeFailure::Discovery;
        RaiseLcp(service, PppEvent::Down);
      }
      return;
    default:
      return DebugError("PPPOE Debug Message: unkown packet code 0x%x\n", frame->header.code);
  }
}

void PPPOE_Receive_Session(PPPOE_SERVICE& service, Bytes bytes) {
  const auto frame = PPPOE_Check_Packet(bytes);
  if (!frame) return DebugError("%a", frame.error());
  if (frame->header.code != 0) return DebugError("Session stage packet with non-0 code\n");
  if (frame->header.session_id != service.session_id) return DebugError("Session id is no match\n");
  if (frame->header.source != service.ac_mac)
    return DebugError("Packet not from expected server\n");
  if (frame->header.destination != service.own_mac)
    return DebugError("Packet is not directly for us\n");
  ++service.session_frames;
  PPP_Interpret(service, frame->payload);
}

Status PPPOE_DeviceHandle(NET_PPPOE_PROTOCOL*, size_t* count, efi::Handle** buffer) {
  return LocateServiceHandles(efi::kManagedNetworkServiceBindingGuid, count, buffer,
                              "PPPOE : Locate Handle Buffer = %r\n");
}

Status PPPOEInit(NET_PPPOE_PROTOCOL* This, efi::Handle device, PPPOE_SERVICE** service,
                 PPPOE_CONFIG* config) {
  if (!device) return Status::Aborted;
  if (!This || !service || !config) return Status::InvalidParameter;
  config->LoginNameLength = static_cast<uint8_t>(AsciiField(AsBytes(config->Login_Name)).size());
  config->LoginPasswordLength =
      static_cast<uint8_t>(AsciiField(AsBytes(config->Login_Password)).size());
  if (config->LoginNameLength > kPppLoginMaxLength ||
      config->LoginPasswordLength > kPppLoginMaxLength) {
    DebugError("PPPOE account or password too long\n");
    return Status::InvalidParameter;
  }
  // One connection at a time: a new service ends the one before, as PPPOE_Stop would.
  if (PPPOE_SERVICE* earlier = Services().Get()) {
    ReportIfFailed(EndService(*earlier), "Earlier PPPoE service not put back to discovery");
  }
  std::unique_ptr<PPPOE_SERVICE> made;
  Status status = PPPOE_EnvironmentInit(This, device, made, *config);
  if (Failed(status)) {
    DebugError("PPPOE Environment Init Fail = %r\n", status);
    return status;
  }
  PPP_EnvironmentInit(*made, *config);
  auto timer =
      Event::Timer(efi::TimerDelay::Periodic, kPppoeRetryPeriod, PPPOE_TimerCallback, made.get());
  if (!timer) {
    DebugError("Set Timer Error, %r\n", timer.error());
    return timer.error();
  }
  made->timer = *std::move(timer);
  *service = made.get();
  Services().Replace(std::move(made));
  return Status::Success;
}

Status Discovery(NET_PPPOE_PROTOCOL*, PPPOE_SERVICE* service) {
  if (!Services().Find(service)) return Status::InvalidParameter;
  service->PPPOEState = PppoeState::PadiSent;
  service->failure = PppoeFailure::None;
  service->config->RetryCounter = 0;
  PPPOE_Send_PADI(*service);
  if (service->receive) {
    DebugPrint("EFI ALREADY STARTED\n");  // The receive posted before goes on serving.
  } else {
    TRY(StartReceiving(*service));
  }
  const auto failed = [&] { return service->failure == PppoeFailure::Discovery; };
  const Status status = PollUntil(
      kDiscoveryWait, [&] { return service->PPPOEState == PppoeState::Session || failed(); },
      // NotReady when nothing came in: the condition is what the wait reads.
      [&] { (void)service->mnp->Poll(service->mnp.get()); });
  if (status == Status::Timeout) {
    DebugError("Discovery time out\n");
    PPPOETerminate(*service);
    return status;
  }
  if (Failed(status)) return status;
  if (service->PPPOEState == PppoeState::Session) return Status::Success;
  DebugError("Discovery fail\n");
  return Status::Unsupported;
}

Status PPPOE_Stop(NET_PPPOE_PROTOCOL*, PPPOE_SERVICE* service) {
  if (!Services().Find(service)) return Status::InvalidParameter;
  return EndService(*service);
}

bool IsLiveService(const PPPOE_SERVICE* service) { return Services().Find(service) != nullptr; }

void PPPOETerminate(PPPOE_SERVICE& service) {
  if (service.PPPOEState == PppoeState::Idle) return DebugPrint("PPPOE Current State is IDLE\n");
  if (service.PPPOEState == PppoeState::Session) {
    // The link's own end goes before the session's.
    RaiseLcp(service, PppEvent::Close);
    PPPOE_Send_PADT(service);
  }
  service.PPPOEState = PppoeState::Idle;
  service.ac_name.clear();
  service.ac_cookie.clear();
  service.ac_name_kept = service.ac_cookie_kept = false;
  PPPOE_CONFIG& config = *service.config;
  config.ACName = config.ACCookie = nullptr;
  config.ACNameLength = config.ACCookieLength = 0;
}
