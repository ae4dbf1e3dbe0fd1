#include "netupdate/client/udp_session.h"

#include "netupdate/client/client_state.h"
#include "netupdate/client/dns_resolver.h"
#include "platform/debug.h"
#include "platform/firmware.h"

namespace {

constexpr uint8_t kTimeToLive = 64;

void TransmitCallback(efi::EventHandle, void* context) {
  static_cast<UDP4_PACK*>(context)->TxFlag = true;
}

void ReceiveCallback(efi::EventHandle, void* context) {
  static_cast<UDP4_PACK*>(context)->RxFlag = true;
}

void UdpTimeoutNotify(efi::EventHandle, void*) { Client().udp_timed_out = true; }

// Polls the child while the condition holds, for at most kUdpWait.
template <class Condition>
Status UdpWait(UDP4_PACK& pack, Condition waiting) {
  auto timer = Event::Timer(efi::TimerDelay::Periodic, kUdpWait, UdpTimeoutNotify);
  if (!timer) return timer.error();
  Client().udp_timed_out = false;
  while (waiting()) {
    if (Client().udp_timed_out) {
      Client().udp_timed_out = false;
      return Status::Timeout;
    }
    pack.Udp4->Poll(pack.Udp4);
  }
  return Status::Success;
}

}  // namespace

Status OpenUdp4Protocol(efi::Handle image, UDP4_PACK& pack) {
  auto& boot = BootServices();
  void* binding = nullptr;
  Status status = boot.HandleProtocol(Client().device, &efi::kUdp4ServiceBindingGuid, &binding);
  if (Failed(status)) {
    DebugError("Locate Udp4 Binding Protocol Fail\n");
    return status;
  }
  pack.Udp4ServiceBinding = static_cast<efi::ServiceBindingProtocol*>(binding);
  pack.UdpInstanceHandle = nullptr;
  status = pack.Udp4ServiceBinding->CreateChild(pack.Udp4ServiceBinding, &pack.UdpInstanceHandle);
  if (Failed(status)) {
    DebugError("Create Udp Instance Fail\n");
    return status;
  }
  void* udp = nullptr;
  status = boot.OpenProtocol(pack.UdpInstanceHandle, &efi::Udp4Protocol::kGuid, &udp, image,
                             pack.UdpInstanceHandle, efi::OpenAttributes::ByDriver);
  if (Failed(status)) {
    DebugError("Open Udp Protocol Fail Status = %r\n", status);
    pack.Udp4ServiceBinding->DestroyChild(pack.Udp4ServiceBinding, pack.UdpInstanceHandle);
    pack.UdpInstanceHandle = nullptr;
    return status;
  }
  pack.Udp4 = static_cast<efi::Udp4Protocol*>(udp);
  return Status::Success;
}

Status CloseUdp4Protocol(efi::Handle image, UDP4_PACK& pack) {
  if (!pack.UdpInstanceHandle) return Status::Success;
  if (pack.Udp4) {
    pack.Udp4->Configure(pack.Udp4, nullptr);  // Cancels what is still pending.
    const Status status = BootServices().CloseProtocol(
        pack.UdpInstanceHandle, &efi::Udp4Protocol::kGuid, image, pack.UdpInstanceHandle);
    if (Failed(status)) DebugError("gBS->CloseProtocol(Udp4) = %r\n", status);
    pack.Udp4 = nullptr;
  }
  const Status status =
      pack.Udp4ServiceBinding->DestroyChild(pack.Udp4ServiceBinding, pack.UdpInstanceHandle);
  if (Failed(status)) DebugError("UdpSb->DestroyChild() = %r\n", status);
  pack.UdpInstanceHandle = nullptr;
  pack.transmit_event.Close();
  pack.receive_event.Close();
  return status;
}

Status Udp4InitializeInstanceData(UDP4_PACK& pack) {
  auto transmit =
      Event::Create(efi::EventType::NotifySignal, efi::Tpl::Callback, TransmitCallback, &pack);
  auto receive =
      Event::Create(efi::EventType::NotifySignal, efi::Tpl::Callback, ReceiveCallback, &pack);
  if (!transmit || !receive) {
    DebugError("InitializeInstanceData() error, close events\n");
    return transmit ? receive.error() : transmit.error();
  }
  pack.transmit_event = *std::move(transmit);
  pack.receive_event = *std::move(receive);
  pack.TransmitToken = {.event = pack.transmit_event.Get(), .status = Status::NotReady};
  pack.TransmitToken.packet.tx_data = &pack.TxData;
  pack.ReceiveToken = {.event = pack.receive_event.Get(), .status = Status::NotReady};
  pack.TxData.udp_session_data = &pack.SessionData;
  return Status::Success;
}

Status ConfigureUdp4Instance(DNS_CONTEXT& context, UDP4_PACK& pack) {
  context.Udp4CfgData = {.accept_broadcast = true,
                         .allow_duplicate_port = true,
                         .time_to_live = kTimeToLive,
                         .station_address = pack.StationAddress,
                         .subnet_mask = pack.SubnetMask,
                         .remote_address = pack.RemoteAddress,
                         .remote_port = pack.RemotePort};
  pack.SessionData.source_address = pack.StationAddress;
  pack.SessionData.destination_address = pack.RemoteAddress;
  pack.SessionData.destination_port = pack.RemotePort;
  const Status status = pack.Udp4->Configure(pack.Udp4, &context.Udp4CfgData);
  if (Failed(status)) DebugError("UDP Configure Fail\n");
  return status;
}

Status DNS_AddRouteTable(UDP4_PACK& pack, const efi::Ip4IpConfigData& config) {
  Status status = Status::Success;
  for (uint16_t i = 0; i < config.route_table_size && config.route_table; ++i) {
    const efi::Ip4RouteTable& route = config.route_table[i];
    if (route.gateway_address.IsZero()) continue;
    status = pack.Udp4->Routes(pack.Udp4, false, &route.subnet_address, &route.subnet_mask,
                               &route.gateway_address);
    if (Failed(status)) {
      DebugError("Udp Add Route Fail, Status = %r\n", status);
      return status;
    }
  }
  return status;
}

Status DNSTransmit(Bytes buffer, UDP4_PACK& pack) {
  pack.TxData.data_length = static_cast<uint32_t>(buffer.size());
  pack.TxData.fragment_count = 1;
  pack.TxData.fragment_table[0] = {static_cast<uint32_t>(buffer.size()),
                                   const_cast<uint8_t*>(buffer.data())};
  pack.TransmitToken.status = Status::NotReady;
  pack.TxFlag = false;
  Status status = pack.Udp4->Transmit(pack.Udp4, &pack.TransmitToken);
  if (Failed(status)) return status;
  status = UdpWait(pack, [&] { return pack.TransmitToken.status == Status::NotReady; });
  if (Failed(status)) {
    pack.Udp4->Cancel(pack.Udp4, &pack.TransmitToken);
    return status;
  }
  if (pack.TxFlag) {
    pack.TxFlag = false;
    if (Failed(pack.TransmitToken.status))
      DebugError("Udp4Pack->TransmitToken.Status = %r\n", pack.TransmitToken.status);
  }
  return pack.TransmitToken.status;
}

Status UDPReceive(UDP4_PACK& pack) {
  pack.ReceiveToken.status = Status::NotReady;
  pack.ReceiveToken.packet.rx_data = nullptr;
  pack.RxFlag = false;
  Status status = pack.Udp4->Receive(pack.Udp4, &pack.ReceiveToken);
  if (Failed(status)) {
    DebugError("DNSReceive failed: %r\n", status);
    return status;
  }
  status =
      UdpWait(pack, [&] { return !pack.RxFlag && pack.ReceiveToken.status == Status::NotReady; });
  if (Failed(status)) pack.Udp4->Cancel(pack.Udp4, &pack.ReceiveToken);
  return status;
}

void RecycleUdpReceive(UDP4_PACK& pack) {
  efi::Udp4ReceiveData* data = pack.ReceiveToken.packet.rx_data;
  if (data && data->recycle_signal) BootServices().SignalEvent(data->recycle_signal);
  pack.ReceiveToken.packet.rx_data = nullptr;
}
