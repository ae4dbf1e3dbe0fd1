#include "netupdate/client/tcp_session.h"

#include "netupdate/client/client_state.h"
#include "platform/debug.h"
#include "platform/firmware.h"

namespace {

constexpr uint8_t kTimeToLive = 128;

constexpr ServiceChild::Messages kTcpMessages{
    .locate = "Locate Tcp4 Binding Protocol Fail\n",
    .create = "Create Tcp Instance Fail\n",
    .open = "Open Tcp Protocol Fail\n",
    .close = "gBS->CloseProtocol(Tcp4) = %r\n",
    .destroy = "TcpSb->DestroyChild() = %r\n",
};

}  // namespace

Status OpenTcp4Protocol(efi::Handle image, TCP4_PACK& pack) {
  pack.child = TRY(ServiceChild::Open(Client().device, efi::kTcp4ServiceBindingGuid,
                                      efi::Tcp4Protocol::kGuid, image, kTcpMessages,
                                      Unconfigure<efi::Tcp4Protocol>));
  pack.Tcp4 = pack.child.As<efi::Tcp4Protocol>();
  return Status::Success;
}

void CloseTcp4Protocol(TCP4_PACK& pack) {
  pack.child.Close();
  pack.Tcp4 = nullptr;
  for (TokenFlag* flag : {&pack.connected, &pack.transmitted, &pack.received, &pack.closed})
    flag->Close();
}

Status Tcp4InitializeInstanceData(TCP4_PACK& pack) {
  for (TokenFlag* flag : {&pack.connected, &pack.transmitted, &pack.received, &pack.closed}) {
    if (Failed(flag->Create())) {
      DebugError("InitializeInstanceData() error, close events\n");
      CloseTcp4Protocol(pack);
      return Status::OutOfResources;
    }
  }
  pack.ConnectToken.completion_token = {pack.connected.Event(), Status::NotReady};
  pack.TransmitToken.completion_token = {pack.transmitted.Event(), Status::NotReady};
  pack.TransmitToken.packet.tx_data = &pack.TxData;
  pack.ReceiveToken.completion_token = {pack.received.Event(), Status::NotReady};
  pack.ReceiveToken.packet.rx_data = &pack.RxData;
  pack.CloseToken.completion_token = {pack.closed.Event(), Status::NotReady};
  pack.CloseToken.abort_on_close = false;
  pack.TxData.push = true;
  return Status::Success;
}

Status ConfigureTcp4Instance(HTTP_CONTEXT& context, TCP4_PACK& pack) {
  static efi::Tcp4Option options = kTcpOptions;
  *context.TcpConfig = {.type_of_service = 0,
                        .time_to_live = kTimeToLive,
                        .access_point = {.station_address = pack.StationAddress,
                                         .subnet_mask = pack.SubnetMask,
                                         .remote_address = Client().remote_address,
                                         .remote_port = pack.RemotePort,
                                         .active_flag = true},
                        .control_option = &options};
  const auto& remote = Client().remote_address.bytes;
  DebugPrint("RemoteAddr = %d.%d.%d.%d \n", remote[0], remote[1], remote[2], remote[3]);
  DebugPrint("RemotePort = %d\n", pack.RemotePort);
  const Status status = pack.Tcp4->Configure(pack.Tcp4, context.TcpConfig);
  if (Failed(status)) DebugError("TCP Configure Fail\n");
  return status;
}

Status HTTP_AddRouteTable(TCP4_PACK& pack, const efi::Ip4IpConfigData& config) {
  return AddRoutes(config, "TCP Add Route Fail, Status = %r\n",
                   [&](const efi::Ip4RouteTable& route) {
                     return pack.Tcp4->Routes(pack.Tcp4, false, &route.subnet_address,
                                              &route.subnet_mask, &route.gateway_address);
                   });
}

Status HttpTransmit(std::string request, TCP4_PACK& pack) {
  pack.request = std::move(request);
  pack.TxData.data_length = static_cast<uint32_t>(pack.request.size());
  pack.TxData.fragment_count = 1;
  pack.TxData.fragment_table[0] = {static_cast<uint32_t>(pack.request.size()), pack.request.data()};
  pack.TransmitToken.completion_token.status = Status::NotReady;
  // A flag left from the last request would make this one look finished.
  pack.transmitted.Lower();
  const Status status = pack.Tcp4->Transmit(pack.Tcp4, &pack.TransmitToken);
  DebugPrint("HttpTransmit Status = %r\n", status);
  if (Succeeded(status) && pack.transmitted.Raised()) {
    pack.transmitted.Lower();
    return pack.TransmitToken.completion_token.status;
  }
  return status;
}

Status TcpWait(TCP4_PACK& pack, TokenFlag& flag, uint64_t limit) {
  TRY(PollUntil(limit, [&] { return flag.Raised(); }, [&] { pack.Tcp4->Poll(pack.Tcp4); }));
  flag.Lower();
  return Status::Success;
}
