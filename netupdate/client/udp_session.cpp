#include "netupdate/client/udp_session.h"

#include "netupdate/client/client_state.h"
#include "netupdate/client/dns_resolver.h"
#include "platform/debug.h"
#include "platform/firmware.h"

namespace {

constexpr uint8_t kTimeToLive = 64;

constexpr ServiceChild::Messages kUdpMessages{
    "Locate Udp4 Binding Protocol Fail\n", "Create Udp Instance Fail\n",
    "Open Udp Protocol Fail Status = %r\n", "gBS->CloseProtocol(Udp4) = %r\n",
    "UdpSb->DestroyChild() = %r\n"};

// Polls the child while the condition holds, for at most kUdpWait.
template <class Waiting>
Status UdpWait(UDP4_PACK& pack, Waiting waiting) {
  // NotReady when nothing came in: the condition is what the wait reads.
  return PollUntil(
      kUdpWait, [&] { return !waiting(); }, [&] { (void)pack.Udp4->Poll(pack.Udp4.get()); });
}

}  // namespace

Status OpenUdp4Protocol(efi::Handle image, UDP4_PACK& pack) {
  return pack.Udp4.Open(Client().device, efi::kUdp4ServiceBindingGuid, image, kUdpMessages);
}

void CloseUdp4Protocol(UDP4_PACK& pack) {
  (void)pack.Udp4.Close();  // Close traces its own failures, and the session ends either way.
  TokenFlag::CloseAll({&pack.transmitted, &pack.received});
}

Status Udp4InitializeInstanceData(UDP4_PACK& pack) {
  TRY(TokenFlag::CreateAll({&pack.transmitted, &pack.received}));
  pack.TransmitToken = {.event = pack.transmitted.Event(), .status = Status::NotReady};
  pack.TransmitToken.packet.tx_data = &pack.TxData;
  pack.ReceiveToken = {.event = pack.received.Event(), .status = Status::NotReady};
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
  const Status status = pack.Udp4->Configure(pack.Udp4.get(), &context.Udp4CfgData);
  if (Failed(status)) DebugError("UDP Configure Fail\n");
  return status;
}

Status DNS_AddRouteTable(UDP4_PACK& pack, const efi::Ip4IpConfigData& config) {
  return AddRoutes(pack.Udp4, config, "Udp Add Route Fail, Status = %r\n");
}

Status DNSTransmit(Bytes buffer, UDP4_PACK& pack) {
  pack.TxData.data_length = static_cast<uint32_t>(buffer.size());
  pack.TxData.fragment_count = 1;
  pack.TxData.fragment_table[0] = {static_cast<uint32_t>(buffer.size()),
                                   const_cast<uint8_t*>(buffer.data())};
  pack.TransmitToken.status = Status::NotReady;
  pack.transmitted.Lower();
  Status status = pack.Udp4->Transmit(pack.Udp4.get(), &pack.TransmitToken);
  if (Failed(status)) return status;
  status = UdpWait(pack, [&] { return pack.TransmitToken.status == Status::NotReady; });
  if (Failed(status)) {
    // NotFound when the transmit completed meanwhile; the wait's failure is what counts.
    (void)pack.Udp4->Cancel(pack.Udp4.get(), &pack.TransmitToken);
    return status;
  }
  if (pack.transmitted.Raised()) {
    pack.transmitted.Lower();
    if (Failed(pack.TransmitToken.status))
      DebugError("Udp4Pack->TransmitToken.Status = %r\n", pack.TransmitToken.status);
  }
  return pack.TransmitToken.status;
}

Status UDPReceive(UDP4_PACK& pack) {
  pack.ReceiveToken.status = Status::NotReady;
  pack.ReceiveToken.packet.rx_data = nullptr;
  pack.received.Lower();
  Status status = pack.Udp4->Receive(pack.Udp4.get(), &pack.ReceiveToken);
  if (Failed(status)) {
    DebugError("DNSReceive failed: %r\n", status);
    return status;
  }
  status = UdpWait(pack, [&] {
    return !pack.received.Raised() && pack.ReceiveToken.status == Status::NotReady;
  });
  // NotFound when the receive completed meanwhile; the wait's failure is what counts.
  if (Failed(status)) (void)pack.Udp4->Cancel(pack.Udp4.get(), &pack.ReceiveToken);
  return status;
}

void RecycleUdpReceive(UDP4_PACK& pack) {
  efi::Udp4ReceiveData* data = pack.ReceiveToken.packet.rx_data;
  // Signalling an event that the network gave us cannot fail.
  if (data && data->recycle_signal) (void)BootServices().SignalEvent(data->recycle_signal);
  pack.ReceiveToken.packet.rx_data = nullptr;
}
