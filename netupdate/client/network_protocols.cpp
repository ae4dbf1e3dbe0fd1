#include "netupdate/client/network_protocols.h"

#include "netupdate/client/cable.h"
#include "netupdate/client/dns_resolver.h"
#include "netupdate/client/http_client.h"
#include "netupdate/client/pppoe_service.h"
#include "platform/debug.h"
#include "platform/firmware.h"
#include "platform/protocol.h"

namespace {

// Installed interfaces live as long as the driver.
NET_CABLE_PROTOCOL cable_protocol{
    .DeviceHandle = Cable_DeviceHandle, .Start = Cable_Init, .Stop = Cable_Stop};
NET_PPPOE_PROTOCOL pppoe_protocol{.DeviceHandle = PPPOE_DeviceHandle,
                                  .PPPOEInit = PPPOEInit,
                                  .Discovery = Discovery,
                                  .Session = Session,
                                  .PPPOE_Stop = PPPOE_Stop};
NET_DNS_PROTOCOL dns_protocol{.DNSDeviceHandle = DNSDeviceHandle,
                              .DNSInit = DNSInit,
                              .DNSConnect = DNSConnect,
                              .GetIPbyName = DNS_GetIPbyName,
                              .GetIdxIPbyName = DNS_GetIdxIPbyName};
NET_HTTP_PROTOCOL http_protocol{.DeviceHandle = HTTP_DeviceHandle,
                                .StrToIPv4 = StrToIPv4,
                                .HTTPInit = HTTPInit,
                                .HTTPConnect = HTTPConnect,
                                .GET_Idx = GET_Idx,
                                .HTTPDisconnect = HTTPDisconnect};
NET_DOWNLOAD_PROTOCOL download_protocol{.Download_File = Download_File,
                                        .GetDownloadProgress = GetDownloadProgress};

efi::Handle interfaces_handle = nullptr;
NetworkInterfaces opened;

template <class Protocol>
void Install(Protocol& protocol) {
  if (interfaces_handle && HasProtocol(interfaces_handle, Protocol::kGuid)) return;
  ReportIfFailed(InstallProtocol(interfaces_handle, &protocol), "Network interface not installed");
}

// A second open by the same driver answers EFI_ALREADY_STARTED; the pointer kept stays good.
template <class Protocol>
void OpenByDriver(Protocol*& kept) {
  void* interface = nullptr;
  const Status status =
      BootServices().OpenProtocol(interfaces_handle, &Protocol::kGuid, &interface, ImageHandle(),
                                  interfaces_handle, efi::OpenAttributes::ByDriver);
  if (Failed(status) && status != Status::AlreadyStarted)
    DebugError("Network interface not opened by driver = %r\n", status);
  if (interface) kept = static_cast<Protocol*>(interface);
}

void TraceMac(std::string_view name, const uint8_t* mac) {
  DebugPrint("%a %02x:%02x:%02x:%02x:%02x:%02x\n", name, mac[0], mac[1], mac[2], mac[3], mac[4],
             mac[5]);
}

}  // namespace

void InstallNetworkProtocols() {
  Install(dns_protocol);
  Install(http_protocol);
  Install(pppoe_protocol);
  Install(cable_protocol);
  Install(download_protocol);

  const efi::Handle image = ImageHandle();
  pppoe_protocol.ImageHandle = image;
  pppoe_protocol.Handle = interfaces_handle;
  http_protocol.ImageHandle = image;
  http_protocol.Handle = interfaces_handle;
  dns_protocol.ImageHandle = image;
  dns_protocol.Handle = interfaces_handle;
  cable_protocol.ImageHandle = image;

  OpenByDriver(opened.cable);
  OpenByDriver(opened.pppoe);
  OpenByDriver(opened.dns);
  OpenByDriver(opened.http);
  OpenByDriver(opened.download);
}

const NetworkInterfaces& OpenedNetworkInterfaces() { return opened; }

DnsAddresses& DnsServerAddresses() {
  static DnsAddresses addresses;
  return addresses;
}

Status Init_MnpConfig(const MacBytes& client, const MacBytes& server, uint16_t session_id) {
  auto* record = LocateProtocol<VelkPppoeData>();
  Status status = Status::Success;
  if (!record) {
    record = static_cast<VelkPppoeData*>(AllocateZeroPoolData(sizeof(VelkPppoeData)));
    if (!record) return Status::OutOfResources;
    efi::Handle image = ImageHandle();
    status = InstallProtocol(image, record);
    DebugPrint("VelkPppoeData InstallProtocolInterface Status=%r\n", status);
    if (Failed(status)) {
      FreePoolData(record);
      return status;
    }
  }
  *record = {.Enabled = 1,
             .EtherType = std::to_underlying(EtherType::Session),
             .VersionType = kPppoeVersionType,
             .Code = 0,
             .SessionId = session_id,
             .PppProtocol = std::to_underlying(PppProtocol::Ip)};
  std::ranges::copy(client, record->ClientAddress);
  std::ranges::copy(server, record->ServerAddress);
  TraceMac("VelkPppoeData ClientAddress", record->ClientAddress);
  TraceMac("VelkPppoeData ServerAddress", record->ServerAddress);
  return status;
}

void DisablePppoeData() {
  if (auto* record = LocateProtocol<VelkPppoeData>()) record->Enabled = 0;
}
