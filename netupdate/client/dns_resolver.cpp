#include "netupdate/client/dns_resolver.h"

#include <memory>

#include "netupdate/client/client_state.h"
#include "netupdate/client/dns_message.h"
#include "netupdate/client/network_protocols.h"
#include "platform/debug.h"
#include "platform/firmware.h"
#include "platform/settings.h"

namespace {

// The context of the last DNSInit; a new one closes the session of the one before.
CurrentRecord<DNS_CONTEXT>& Contexts() {
  static CurrentRecord<DNS_CONTEXT> contexts;
  return contexts;
}

void TraceAnswer(Bytes answer) {
  DebugPrint("DNS answer length = %d\n", answer.size());
  std::string line;
  for (const uint8_t byte : answer) line += Format(std::string_view{"%02x "}, byte);
  DebugPrint("%a\n", line);
}

// The answer's bytes: its first fragment, within what was received.
Bytes FirstFragment(const efi::Udp4ReceiveData& data) {
  if (data.fragment_count == 0 || !data.fragment_table[0].fragment_buffer) return {};
  const size_t length = std::min(data.fragment_table[0].fragment_length, data.data_length);
  return {static_cast<const uint8_t*>(data.fragment_table[0].fragment_buffer), length};
}

Status LookUp(DNS_CONTEXT& context, std::string_view host_name) {
  context.TransactionId = static_cast<uint16_t>(GetRandomNumber());
  DebugPrint("DNS_GetIPbyName TransactionID = %X\n", context.TransactionId);
  const auto query = BuildDnsQuery(context.TransactionId, host_name);
  if (!query) {
    DebugError("%a", query.error());
    return Status::InvalidParameter;
  }
  UDP4_PACK& pack = context.Udp4Pack;
  Status status = DNSTransmit(query->bytes, pack);
  if (Failed(status)) {
    DebugError("DNSTransmit Fail\n");
    return status;
  }
  status = UDPReceive(pack);
  if (Failed(status)) {
    DebugError("DNS Receive Fail: %r\n", status);
    return status;
  }
  pack.received.Lower();
  if (Failed(pack.ReceiveToken.status)) {
    DebugError("Fail x\n");
    return pack.ReceiveToken.status;
  }
  efi::Udp4ReceiveData* received = pack.ReceiveToken.packet.rx_data;
  if (!received) {
    DebugError("DNS Receive Fail: %r\n", Status::NoResponse);
    return Status::NoResponse;
  }
  const ScopeExit recycle{[&] { RecycleUdpReceive(pack); }};
  const Bytes answer = FirstFragment(*received);
  TraceAnswer(answer);
  const auto address = DNS_CheckAnswer(query->bytes, query->qname_length, answer);
  if (!address) {
    DebugError("%a", address.error());
    return Status::ProtocolError;
  }
  Client().remote_address = *address;
  const auto& b = address->bytes;
  DebugPrint("RemoteIP = %d.%d.%d.%d\n", b[0], b[1], b[2], b[3]);
  return Status::Success;
}

// The steps of DNSConnect, each of which ends it on failure.
Status OpenUdpSession(DNS_CONTEXT& context, efi::Handle device, efi::Ip4IpConfigData* routes) {
  UDP4_PACK& pack = context.Udp4Pack;
  context.RouteTable = routes;
  Client().device = device;
  TRY(Traced(OpenUdp4Protocol(context.ImageHandle, pack), "Open Udp4 Protocol Fail\n"));
  TRY(Traced(Udp4InitializeInstanceData(pack), "Initialize UDP4 Instance Data Fail\n"));
  TRY(Traced(ConfigureUdp4Instance(context, pack), "Configure UDP4 Instance Fail\n"));
  // The configuration chose the child's port; the session data must name it.
  TRY(pack.Udp4->GetModeData(pack.Udp4.get(), &context.Udp4CfgData, nullptr, nullptr, nullptr));
  pack.SessionData.source_port = context.Udp4CfgData.station_port;
  DebugPrint("DNSptr->Udp4CfgData->StationPort=%d\n", context.Udp4CfgData.station_port);
  if (!context.RouteTable) return Status::Success;
  return Traced(DNS_AddRouteTable(pack, *context.RouteTable), "DNS add route table fail\n");
}

}  // namespace

Status LocateServiceHandles(const Guid& binding, size_t* count, efi::Handle** buffer,
                            std::string_view failure_message) {
  if (!count || !buffer) return Status::InvalidParameter;
  const Status status = BootServices().LocateHandleBuffer(efi::LocateSearchType::ByProtocol,
                                                          &binding, nullptr, count, buffer);
  if (Failed(status)) DebugError(failure_message, status);
  return status;
}

Status DNSDeviceHandle(NET_DNS_PROTOCOL*, size_t* count, efi::Handle** buffer) {
  return LocateServiceHandles(efi::kUdp4ServiceBindingGuid, count, buffer,
                              "DNS : Locate Handle Buffer = %r\n");
}

Status DNSInit(NET_DNS_PROTOCOL* This, DNS_CONTEXT** context, const efi::Ipv4Address* subnet_mask) {
  DebugPrint("DNS Init Start\n");
  if (!This || !context || !subnet_mask) return Status::InvalidParameter;
  DNS_CONTEXT& made = Contexts().Replace(std::make_unique<DNS_CONTEXT>());
  UDP4_PACK& pack = made.Udp4Pack;
  pack.StationAddress = DnsServerAddresses().station;
  pack.RemoteAddress = DnsServerAddresses().server;
  pack.SubnetMask = *subnet_mask;
  made.ImageHandle = This->ImageHandle;
  made.Handle = This->Handle;
  *context = &made;
  return Status::Success;
}

Status DNSConnect(NET_DNS_PROTOCOL*, efi::Handle device, efi::Ip4IpConfigData* routes,
                  DNS_CONTEXT* context) {
  if (!device) return Status::Aborted;
  if (!Contexts().Find(context)) return Status::InvalidParameter;
  DebugPrint("DNS Connect start\n");
  const Status status = OpenUdpSession(*context, device, routes);
  if (Failed(status)) CloseUdp4Protocol(context->Udp4Pack);
  return status;
}

Status DNS_GetIPbyName(NET_DNS_PROTOCOL*, DNS_CONTEXT* context, const char* host_name) {
  if (!Contexts().Find(context) || !host_name || !context->Udp4Pack.Udp4)
    return Status::InvalidParameter;
  return LookUp(*context, host_name);
}

Status DNS_GetIdxIPbyName(NET_DNS_PROTOCOL*, DNS_CONTEXT* context) {
  if (!Contexts().Find(context) || !context->Udp4Pack.Udp4) return Status::InvalidParameter;
  return LookUp(*context, settings::kUpdateIndexHost);
}

uint32_t GetRandomNumber() {
  // Without a clock the number is drawn from a zero time, which the callers' own checks allow.
  efi::Time time{};
  if (Failed(RuntimeServices().GetTime(&time, nullptr))) time = {};
  const uint32_t day = time.day, hour = time.hour, minute = time.minute, second = time.second,
                 year = time.year;
  return ((((day | (~hour << 8)) << 8) | minute) << 8 | second) ^ (year << 7) ^ time.nanosecond;
}
