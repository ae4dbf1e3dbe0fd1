#include "netupdate/client/tcp_session.h"

#include "netupdate/client/client_state.h"
#include "platform/debug.h"
#include "platform/firmware.h"

namespace {

constexpr uint8_t kTimeToLive = 128;

constexpr ServiceChild::Messages kTcpMessages{
    "Locate Tcp4 Binding Protocol Fail\n", "Create Tcp Instance Fail\n", "Open Tcp Protocol Fail\n",
    "gBS->CloseProtocol(Tcp4) = %r\n", "TcpSb->DestroyChild() = %r\n"};

}  // namespace

Status OpenTcp4Protocol(efi::Handle image, TCP4_PACK& pack) {
  return pack.Tcp4.Open(Client().device, efi::kTcp4ServiceBindingGuid, image, kTcpMessages);
}

void CloseTcp4Protocol(TCP4_PACK& pack) {
  (void)pack.Tcp4.Close();  // Close traces its own failures, and the session ends either way.
  TokenFlag::CloseAll({&pack.connected, &pack.transmitted, &pack.received, &pack.closed});
}

Status Tcp4InitializeInstanceData(TCP4_PACK& pack) {
  TRY(TokenFlag::CreateAll({&pack.connected, &pack.transmitted, &pack.received, &pack.closed}));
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
  const Status status = pack.Tcp4->Configure(pack.Tcp4.get(), context.TcpConfig);
  if (Failed(status)) DebugError("TCP Configure Fail\n");
  return status;
}

Status HTTP_AddRouteTable(TCP4_PACK& pack, const efi::Ip4IpConfigData& config) {
  return AddRoutes(pack.Tcp4, config, "TCP Add Route Fail, Status = %r\n");
}

Status HttpTransmit(std::string request, TCP4_PACK& pack) {
  pack.request = std::move(request);
  pack.TxData.data_length = static_cast<uint32_t>(pack.request.size());
  pack.TxData.fragment_count = 1;
  pack.TxData.fragment_table[0] = {static_cast<uint32_t>(pack.request.size()), pack.request.data()};
  pack.TransmitToken.completion_token.status = Status::NotReady;
  // A flag left from the last request would make this one look finished.
  pack.transmitted.Lower();
  const Status status = pack.Tcp4->Transmit(pack.Tcp4.get(), &pack.TransmitToken);
  DebugPrint("HttpTransmit Status = %r\n", status);
  if (Succeeded(status) && pack.transmitted.Raised()) {
    pack.transmitted.Lower();
    return pack.TransmitToken.completion_token.status;
  }
  return status;
}

Status TcpWait(TCP4_PACK& pack, TokenFlag& flag, uint64_t limit) {
  // NotReady when nothing came in: the flag is what the wait reads.
  TRY(PollUntil(
      limit, [&] { return flag.Raised(); }, [&] { (void)pack.Tcp4->Poll(pack.Tcp4.get()); }));
  flag.Lower();
  return Status::Success;
}
