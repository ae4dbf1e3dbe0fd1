// Bringing the connection up and down, and the update index.
#include "engine/strings/hii_strings.h"
#include "frontend/tools/flash_tool.h"
#include "netupdate/wizard.h"
#include "netupdate/wizard_window.h"
#include "platform/debug.h"
#include "platform/format.h"
#include "platform/protocol.h"
#include "platform/protocols/guids.h"
#include "platform/settings.h"
#include "platform/text.h"
#include "platform/variable.h"

namespace netupdate {
namespace {

constexpr unsigned kMaxResolutionRetries = 2;
constexpr size_t kMaxDownloadPath = 99;
constexpr std::string_view kIndexFolder = "/pub/VELK/mb/idx";

template <class Protocol>
Protocol* Interface() {
  return LocateProtocol<Protocol>();
}

// Traces the failure and keeps its text.
Status Fail(std::string_view what, Status status) {
  WizardState& wizard = Wizard();
  wizard.last_error = Format(u"%a = %r", what, status);
  DebugPrint("%a = %r", what, status);
  return status;
}

Status FailAndReport(std::string_view what, Status status, ResultKind kind) {
  const Status failed = Fail(what, status);
  ReportNetworkResult(kind);
  return failed;
}

template <class Protocol>
Status ReadHandles(Protocol* protocol, Status (*Protocol::*slot)(Protocol*, size_t*, efi::Handle**),
                   DeviceHandles& handles) {
  if (!protocol) return Status::NotFound;
  handles.Free();
  efi::Handle* buffer = nullptr;
  size_t count = 0;
  TRY((protocol->*slot)(protocol, &count, &buffer));
  handles.buffer.reset(buffer);
  handles.count = buffer ? count : 0;
  return Status::Success;
}

efi::Handle HandleAt(const DeviceHandles& handles) {
  return handles.At(Wizard().handle_index).value_or(nullptr);
}

bool HasSecondHandle(const DeviceHandles& handles) { return handles.count >= 2; }

efi::Ipv4Address ToAddress(const std::array<uint16_t, 4>& octets) {
  efi::Ipv4Address address;
  for (size_t i = 0; i < octets.size(); ++i) address.bytes[i] = static_cast<uint8_t>(octets[i]);
  return address;
}

efi::Ipv4Address ParseAddress(StringView text) {
  efi::Ipv4Address address;
  if (auto* http = Interface<NET_HTTP_PROTOCOL>())
    (void)http->StrToIPv4(String{text}.c_str(), &address);
  return address;
}

efi::Ipv4Address PublicResolver() { return ParseAddress(Widen(settings::kPublicResolver)); }

// ---- Cable

Status StartCable() {
  WizardState& wizard = Wizard();
  auto* cable = Interface<NET_CABLE_PROTOCOL>();
  const Status listed = ReadHandles(cable, &NET_CABLE_PROTOCOL::DeviceHandle, wizard.cable_handles);
  if (Failed(listed))
    return FailAndReport("velkcable->DeviceHandle", listed, ResultKind::NotStarted);
  wizard.handle_index = 0;
  Status status = Status::NotFound;
  if (efi::Handle device = HandleAt(wizard.cable_handles))
    status = cable->Start(cable, device, &wizard.ip_config);
  if (Failed(status) && HasSecondHandle(wizard.cable_handles)) {
    wizard.handle_index = 1;
    status = cable->Start(cable, HandleAt(wizard.cable_handles), &wizard.ip_config);
  }
  if (Failed(status)) return FailAndReport("velkcable->Start", status, ResultKind::NotStarted);
  wizard.cable_route.reset(wizard.ip_config.route_table);
  return Status::Success;
}

// ---- PPPoE

void ForgetPppoeLogin() {
  WizardState& wizard = Wizard();
  if (!wizard.pppoe_config) return;
  Wipe(AsMutableBytes(wizard.pppoe_config->Login_Name));
  Wipe(AsMutableBytes(wizard.pppoe_config->Login_Password));
}

// Stops the service of a failed attempt before another begins.
void StopPppoeService() {
  WizardState& wizard = Wizard();
  auto* pppoe = Interface<NET_PPPOE_PROTOCOL>();
  if (pppoe && wizard.pppoe_service)
    ReportIfFailed(pppoe->PPPOE_Stop(pppoe, wizard.pppoe_service), "PPPoE service not stopped");
  wizard.pppoe_service = nullptr;
}

Status PreparePppoeConfig() {
  WizardState& wizard = Wizard();
  if (wizard.account.size() > kPppLoginMaxLength || wizard.password.size() > kPppLoginMaxLength)
    return Status::InvalidParameter;
  // A service still running keeps the configuration it was made with.
  StopPppoeService();
  auto* config = static_cast<PPPOE_CONFIG*>(AllocateZeroPoolData(sizeof(PPPOE_CONFIG)));
  if (!config) return Status::OutOfResources;
  wizard.pppoe_config.reset(config);
  const auto narrow = [](StringView text, char* field) {
    for (size_t i = 0; i < text.size(); ++i) field[i] = static_cast<char>(text[i]);
  };
  narrow(wizard.account.View(), config->Login_Name);
  narrow(wizard.password.View(), config->Login_Password);
  return Status::Success;
}

Status InitPppoe(NET_PPPOE_PROTOCOL& pppoe) {
  WizardState& wizard = Wizard();
  StopPppoeService();
  const efi::Handle device = HandleAt(wizard.pppoe_handles);
  if (!device) return Status::NotFound;
  return pppoe.PPPOEInit(&pppoe, device, &wizard.pppoe_service, wizard.pppoe_config.get());
}

// On the second handle, from the start.
Status RetryPppoeInit(NET_PPPOE_PROTOCOL& pppoe) {
  Wizard().handle_index = 1;
  const Status status = InitPppoe(pppoe);
  return Failed(status) ? FailAndReport("velkpppoe->PPPOEInit", status, ResultKind::NotStarted)
                        : status;
}

Status DiscoverPppoe(NET_PPPOE_PROTOCOL& pppoe) {
  WizardState& wizard = Wizard();
  Status status = pppoe.Discovery(&pppoe, wizard.pppoe_service);
  if (Failed(status) && HasSecondHandle(wizard.pppoe_handles)) {
    TRY(RetryPppoeInit(pppoe));
    status = pppoe.Discovery(&pppoe, wizard.pppoe_service);
  }
  if (Failed(status)) {
    StopPppoeService();
    return FailAndReport("velkpppoe->Discovery", status, ResultKind::ConnectionFailed);
  }
  return Status::Success;
}

Status StartPppoeSession(NET_PPPOE_PROTOCOL& pppoe) {
  WizardState& wizard = Wizard();
  Status status =
      pppoe.Session(&pppoe, wizard.pppoe_service, &wizard.pppoe_local, &wizard.pppoe_dns);
  if (Failed(status) && HasSecondHandle(wizard.pppoe_handles) && wizard.handle_index == 0) {
    TRY(RetryPppoeInit(pppoe));
    TRY(DiscoverPppoe(pppoe));
    status = pppoe.Session(&pppoe, wizard.pppoe_service, &wizard.pppoe_local, &wizard.pppoe_dns);
  }
  if (Failed(status))
    return FailAndReport("velkpppoe->Session", status, ResultKind::ConnectionFailed);
  return Status::Success;
}

Status StartPppoe() {
  WizardState& wizard = Wizard();
  auto* pppoe = Interface<NET_PPPOE_PROTOCOL>();
  const Status listed = ReadHandles(pppoe, &NET_PPPOE_PROTOCOL::DeviceHandle, wizard.pppoe_handles);
  if (Failed(listed))
    return FailAndReport("velkpppoe->DeviceHandle", listed, ResultKind::NotStarted);
  wizard.handle_index = 0;
  const Status prepared = PreparePppoeConfig();
  if (Failed(prepared)) return FailAndReport("velkpppoe->Login", prepared, ResultKind::NotStarted);
  const ScopeExit forget{ForgetPppoeLogin};

  Status status = InitPppoe(*pppoe);
  if (Failed(status) && HasSecondHandle(wizard.pppoe_handles)) {
    wizard.handle_index = 1;
    status = InitPppoe(*pppoe);
  }
  if (Failed(status)) return FailAndReport("velkpppoe->PPPOEInit", status, ResultKind::NotStarted);
  TRY(DiscoverPppoe(*pppoe));
  return StartPppoeSession(*pppoe);
}

// ---- Fixed addresses

void TakeFixedAddresses() {
  WizardState& wizard = Wizard();
  const auto field = [&](AddressField which) {
    return ToAddress(wizard.octets[static_cast<size_t>(which)]);
  };
  wizard.station_address = field(AddressField::Station);
  wizard.subnet_mask = field(AddressField::SubnetMask);
  wizard.gateway = field(AddressField::Gateway);
  wizard.dns_server = field(AddressField::DnsServer);
}

// ---- Name resolution and HTTP

efi::Ip4IpConfigData* Routes() {
  WizardState& wizard = Wizard();
  return wizard.connection_type == ConnectionType::Pppoe ? nullptr : &wizard.ip_config;
}

void SetDnsAddresses() {
  WizardState& wizard = Wizard();
  switch (wizard.connection_type) {
    case ConnectionType::Cable:
      wizard.dns_server = PublicResolver();
      wizard.dns_station = wizard.ip_config.station_address;
      wizard.subnet_mask = wizard.ip_config.subnet_mask;
      break;
    case ConnectionType::Pppoe:
      wizard.dns_server = wizard.pppoe_dns;
      wizard.dns_station = wizard.pppoe_local;
      wizard.subnet_mask = ParseAddress(u"255.255.255.255");
      break;
    case ConnectionType::FixedAddresses:
      wizard.route = {{}, {}, wizard.gateway};
      wizard.ip_config = {wizard.station_address, wizard.subnet_mask, 1, &wizard.route};
      wizard.dns_station = wizard.station_address;
      break;
    case ConnectionType::None: break;
  }
}

void TellResolver() {
  WizardState& wizard = Wizard();
  if (NetworkClientLinks().set_dns_addresses)
    NetworkClientLinks().set_dns_addresses(wizard.dns_server, wizard.dns_station);
}

Status ResolveUpdateHost() {
  WizardState& wizard = Wizard();
  auto* dns = Interface<NET_DNS_PROTOCOL>();
  const Status listed = ReadHandles(dns, &NET_DNS_PROTOCOL::DNSDeviceHandle, wizard.dns_handles);
  if (Failed(listed))
    return FailAndReport("velkdns->DNSDeviceHandle", listed, ResultKind::ConnectionFailed);
  const efi::Handle device = HandleAt(wizard.dns_handles);
  if (!device)
    return FailAndReport("velkdns->DNSDeviceHandle", Status::NotFound,
                         ResultKind::ConnectionFailed);
  SetDnsAddresses();

  for (wizard.resolution_retries = 0;; ++wizard.resolution_retries) {
    TellResolver();
    Status status = dns->DNSInit(dns, &wizard.dns_context, &wizard.subnet_mask);
    if (Failed(status))
      return FailAndReport("velkdns->DNSInit", status, ResultKind::ConnectionFailed);
    status = dns->DNSConnect(dns, device, Routes(), wizard.dns_context);
    if (Failed(status))
      return FailAndReport("velkdns->DNSConnect", status, ResultKind::ConnectionFailed);
    status = dns->GetIPbyName(dns, wizard.dns_context, wizard.update_host.c_str());
    if (Succeeded(status)) return status;
    if (status == Status::Timeout && wizard.resolution_retries < kMaxResolutionRetries) {
      wizard.dns_server = PublicResolver();
      continue;
    }
    // With fixed addresses the caller tries the second device before it reports.
    if (wizard.connection_type == ConnectionType::FixedAddresses)
      return Fail("velkdns->GetIPbyName", status);
    return FailAndReport("velkdns->GetIPbyName", status, ResultKind::ConnectionFailed);
  }
}

Status OpenHttpSession() {
  WizardState& wizard = Wizard();
  auto* http = Interface<NET_HTTP_PROTOCOL>();
  const Status listed = ReadHandles(http, &NET_HTTP_PROTOCOL::DeviceHandle, wizard.http_handles);
  if (Failed(listed))
    return FailAndReport("velkhttp->DeviceHandle", listed, ResultKind::ConnectionFailed);
  const efi::Handle device = HandleAt(wizard.http_handles);
  if (!device)
    return FailAndReport("velkhttp->DeviceHandle", Status::NotFound, ResultKind::ConnectionFailed);

  if (wizard.connection_type == ConnectionType::Cable) {
    wizard.station_address = wizard.ip_config.station_address;
    wizard.subnet_mask = wizard.ip_config.subnet_mask;
  } else if (wizard.connection_type == ConnectionType::Pppoe) {
    wizard.station_address = wizard.pppoe_local;
    wizard.subnet_mask = ParseAddress(u"255.255.255.255");
  }
  Status status =
      http->HTTPInit(http, &wizard.http_context, &wizard.station_address, &wizard.subnet_mask);
  if (Failed(status))
    return FailAndReport("velkhttp->HTTPInit", status, ResultKind::ConnectionFailed);
  status = http->HTTPConnect(http, device, Routes(), wizard.http_context);
  if (Failed(status))
    return FailAndReport("velkhttp->HTTPConnect", status, ResultKind::ConnectionFailed);
  http->Context = wizard.http_context;
  if (auto* download = Interface<NET_DOWNLOAD_PROTOCOL>()) download->Context = wizard.http_context;
  return status;
}

void FreeDeviceHandles() {
  WizardState& wizard = Wizard();
  wizard.cable_handles.Free();
  wizard.pppoe_handles.Free();
  wizard.dns_handles.Free();
  wizard.http_handles.Free();
}

void StopConnection() {
  WizardState& wizard = Wizard();
  const ConnectionType type = wizard.connected ? wizard.connected_type : wizard.connection_type;
  if (type == ConnectionType::Cable) {
    if (auto* cable = Interface<NET_CABLE_PROTOCOL>())
      ReportIfFailed(cable->Stop(cable), "Cable connection not stopped");
  } else if (type == ConnectionType::Pppoe) {
    StopPppoeService();
    if (wizard.pppoe_config) Wipe(AsMutableBytes(*wizard.pppoe_config));
    wizard.pppoe_config.reset();
  }
  FreeDeviceHandles();
  if (wizard.connected) {
    wizard.connected = false;
    frontend::SetInternetOnline(false);
  }
}

}  // namespace

Status ConnectToUpdateServer() {
  WizardState& wizard = Wizard();
  const ScopeExit wipe_login{[&] {
    wizard.account.Clear();
    wizard.password.Clear();
  }};
  switch (wizard.connection_type) {
    case ConnectionType::Cable: TRY(StartCable()); break;
    case ConnectionType::Pppoe: TRY(StartPppoe()); break;
    case ConnectionType::FixedAddresses: TakeFixedAddresses(); break;
    case ConnectionType::None: return Status::InvalidParameter;
  }
  TRY(ResolveUpdateHost());
  // A warning from the connection is passed on, and the connection is not taken as up.
  const Status status = OpenHttpSession();
  if (status != Status::Success) return status;
  wizard.connected_type = wizard.connection_type;
  wizard.connected = true;
  return Status::Success;
}

void ReportNetworkResult(ResultKind kind) {
  WizardState& wizard = Wizard();
  wizard.result = kind;
  if (kind == ResultKind::ConnectionFailed || kind == ResultKind::IndexNotFound ||
      kind == ResultKind::DownloadFailed) {
    StopConnection();
  }
  ResetWizard();
  ShowWizardPage(WizardPage::Message);
}

void CheckLatestBios() {
  WizardState& wizard = Wizard();
  auto* http = Interface<NET_HTTP_PROTOCOL>();
  const std::string path =
      Format("%a%a%a.idx", kIndexFolder, FactoryActive() ? "/AM4/private/" : "/Z2/",
             settings::kIndexModel);
  if (!http ||
      Failed(http->GET_Idx(http, wizard.http_context, wizard.update_host.c_str(), path.c_str()))) {
    ReportNetworkResult(ResultKind::IndexNotFound);
    return;
  }
  frontend::SetInternetOnline(true);

  const IDX_RECORD* newest = wizard.http_context ? wizard.http_context->IdexDataptr : nullptr;
  const uint64_t running =
      ParseUnsigned(Widen(Format("%a%a", settings::kVersionMajor, settings::kVersionMinor)))
          .value_or(0);
  if (!newest || !newest->Name || !newest->ROMPath || running >= newest->Version) {
    ReportNetworkResult(ResultKind::UpToDate);
    return;
  }
  const String path_on_server = Format(u"%s/%s", newest->ROMPath, newest->Name);
  if (path_on_server.size() > kMaxDownloadPath) {
    ReportNetworkResult(ResultKind::IndexNotFound);
    return;
  }
  wizard.download_path = path_on_server;
  wizard.latest_file = newest->Name;
  ResetWizard();
  ShowWizardPage(WizardPage::LatestBios);
}

}  // namespace netupdate
