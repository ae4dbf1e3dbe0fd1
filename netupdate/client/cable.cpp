#include "netupdate/client/cable.h"

#include "netupdate/client/dns_resolver.h"
#include "netupdate/client/service_child.h"
#include "platform/debug.h"
#include "platform/efi/dhcp4.h"
#include "platform/event.h"
#include "platform/firmware.h"
#include "platform/pool.h"

namespace {

constexpr uint64_t kStallMicroseconds = 500'000;
constexpr uint8_t kParameterRequestList = 55;
constexpr uint8_t kSubnetMaskOption = 1;
constexpr uint8_t kRouterOption = 3;
constexpr uint8_t kDnsServerOption = 6;

struct [[gnu::packed]] ParameterRequest {
  uint8_t code = kParameterRequestList;
  uint8_t length = 3;
  uint8_t data[3] = {kSubnetMaskOption, kRouterOption, kDnsServerOption};
};
static_assert(sizeof(ParameterRequest) == 5);

constexpr ServiceChild::Messages kDhcpMessages{
    "Cable_Init create service child fail -%r!\n", "Cable_Init create service child fail -%r!\n",
    "Cable_Init open protocol fail -%r!\n", "Cable_Init close protocol fail -%r!\n",
    "Cable_Init destroy service child fail -%r!\n"};

// Bounded by the firmware's timer: a real-time clock with a flat battery may fail or stand still.
Status WaitForLease(const TokenFlag& done) {
  const Status status = PollUntil(
      kDhcpWait, [&] { return done.Raised(); },
      // Stall fails only for a time it cannot count, and this one is fixed.
      [] { (void)BootServices().Stall(kStallMicroseconds); });
  if (status == Status::Timeout) DebugError("Cable_Init timeout fail -%r!\n", status);
  return status;
}

Status FillConfig(efi::Dhcp4Protocol& dhcp, efi::Ip4IpConfigData& config) {
  efi::Dhcp4ModeData mode{};
  Status status = dhcp.GetModeData(&dhcp, &mode);
  if (Failed(status)) return status;
  if (mode.state != efi::Dhcp4State::Bound) {
    DebugError("Cable_Init DHCP not bound!\n");
    return Status::NoResponse;
  }
  // The caller's, as each configuration has a route of its own.
  auto* route = static_cast<efi::Ip4RouteTable*>(AllocateZeroPoolData(sizeof(efi::Ip4RouteTable)));
  if (!route) return Status::OutOfResources;
  route->gateway_address = mode.router_address;
  config = {.station_address = mode.client_address,
            .subnet_mask = mode.subnet_mask,
            .route_table_size = 1,
            .route_table = route};
  DebugPrint("Cable_Init start success:\n");
  for (const efi::Ipv4Address& a : {mode.client_address, mode.subnet_mask, mode.router_address})
    DebugPrint("    %d.%d.%d.%d\n", a.bytes[0], a.bytes[1], a.bytes[2], a.bytes[3]);
  return Status::Success;
}

Status RunDhcp(efi::Dhcp4Protocol& dhcp, efi::Ip4IpConfigData& config) {
  efi::Dhcp4ModeData mode{};
  Status status = dhcp.GetModeData(&dhcp, &mode);
  if (Failed(status)) return status;
  if (mode.state == efi::Dhcp4State::Bound) {
    DebugPrint("Cable_Init DHCP already complete!\n");
    return FillConfig(dhcp, config);
  }
  ParameterRequest request;
  auto* option = reinterpret_cast<efi::Dhcp4PacketOption*>(&request);
  efi::Dhcp4ConfigData dhcp_config = mode.config_data;
  dhcp_config.option_count = 1;
  dhcp_config.option_list = &option;
  status = dhcp.Configure(&dhcp, &dhcp_config);
  if (Failed(status)) {
    DebugError("Cable_Init DHCP configurature fail -%r!\n", status);
    return status;
  }
  TokenFlag done;  // Cable_DhcpDoneNotify's byte, with its event.
  status = done.Create();
  if (Failed(status)) {
    DebugError("Cable_Init create event fail -%r!\n", status);
    return status;
  }
  status = dhcp.Start(&dhcp, done.Event());
  if (Failed(status)) {
    DebugError("Cable_Init start fail -%r!\n", status);
    return status;
  }
  status = WaitForLease(done);
  if (Failed(status)) {
    // Ends the exchange before its event goes away. Left running, it would keep the card from
    // taking the configuration of the next attempt.
    ReportIfFailed(dhcp.Stop(&dhcp), "DHCP exchange not stopped");
    ReportIfFailed(dhcp.Configure(&dhcp, nullptr), "DHCP configuration not cleared");
    return status;
  }
  return FillConfig(dhcp, config);
}

}  // namespace

Status Cable_DeviceHandle(NET_CABLE_PROTOCOL*, size_t* count, efi::Handle** buffer) {
  return LocateServiceHandles(efi::kDhcp4ServiceBindingGuid, count, buffer,
                              "Cable : Locate Handle Buffer = %r\n");
}

Status Cable_Init(NET_CABLE_PROTOCOL* This, efi::Handle device, efi::Ip4IpConfigData* config) {
  if (!This || !device || !config) {
    DebugError("Cable_Init invalid parameters!\n");
    return Status::InvalidParameter;
  }
  // The completion event closes before the child, which closes with the protocol opened on it.
  auto child = ServiceChild::Open(device, efi::kDhcp4ServiceBindingGuid, efi::Dhcp4Protocol::kGuid,
                                  This->ImageHandle, kDhcpMessages);
  if (!child) return child.error();
  return RunDhcp(*child->As<efi::Dhcp4Protocol>(), *config);
}

Status Cable_Stop(NET_CABLE_PROTOCOL*) { return Status::Success; }
