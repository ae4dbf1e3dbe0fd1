#include "netupdate/client/tcp_session.h"

#include "netupdate/client/client_state.h"
#include "platform/debug.h"
#include "platform/firmware.h"

namespace {

constexpr uint8_t kTimeToLive = 128;

template <volatile bool TCP4_PACK::* flag>
void SetFlag(efi::EventHandle, void* context) {
  static_cast<TCP4_PACK*>(context)->*flag = true;
}

Result<Event> TokenEvent(efi::EventNotify notify, TCP4_PACK& pack) {
  return Event::Create(efi::EventType::NotifySignal, efi::Tpl::Callback, notify, &pack);
}

}  // namespace

Status OpenTcp4Protocol(efi::Handle image, TCP4_PACK& pack) {
  auto& boot = BootServices();
  void* binding = nullptr;
  Status status = boot.HandleProtocol(Client().device, &efi::kTcp4ServiceBindingGuid, &binding);
  if (Failed(status)) {
    DebugError("Locate Tcp4 Binding Protocol Fail\n");
    return status;
  }
  pack.Tcp4ServiceBinding = static_cast<efi::ServiceBindingProtocol*>(binding);
  pack.ChildHandle = nullptr;
  status = pack.Tcp4ServiceBinding->CreateChild(pack.Tcp4ServiceBinding, &pack.ChildHandle);
  if (Failed(status)) {
    DebugError("Create Tcp Instance Fail\n");
    return status;
  }
  void* tcp = nullptr;
  status = boot.OpenProtocol(pack.ChildHandle, &efi::Tcp4Protocol::kGuid, &tcp, image,
                             pack.ChildHandle, efi::OpenAttributes::ByDriver);
  if (Failed(status)) {
    DebugError("Open Tcp Protocol Fail\n");
    pack.Tcp4ServiceBinding->DestroyChild(pack.Tcp4ServiceBinding, pack.ChildHandle);
    pack.ChildHandle = nullptr;
    return status;
  }
  pack.Tcp4 = static_cast<efi::Tcp4Protocol*>(tcp);
  return Status::Success;
}

Status CloseTcp4Protocol(efi::Handle image, TCP4_PACK& pack) {
  if (!pack.ChildHandle) return Status::Success;
  if (pack.Tcp4) {
    pack.Tcp4->Configure(pack.Tcp4, nullptr);  // Resets the connection and cancels its tokens.
    const Status status = BootServices().CloseProtocol(pack.ChildHandle, &efi::Tcp4Protocol::kGuid,
                                                       image, pack.ChildHandle);
    if (Failed(status)) DebugError("gBS->CloseProtocol(Tcp4) = %r\n", status);
    pack.Tcp4 = nullptr;
  }
  const Status status =
      pack.Tcp4ServiceBinding->DestroyChild(pack.Tcp4ServiceBinding, pack.ChildHandle);
  if (Failed(status)) DebugError("TcpSb->DestroyChild() = %r\n", status);
  pack.ChildHandle = nullptr;
  pack.connect_event.Close();
  pack.transmit_event.Close();
  pack.receive_event.Close();
  pack.close_event.Close();
  return status;
}

Status Tcp4InitializeInstanceData(TCP4_PACK& pack) {
  auto connect = TokenEvent(SetFlag<&TCP4_PACK::ConnectFlag>, pack);
  auto transmit = TokenEvent(SetFlag<&TCP4_PACK::TxFlag>, pack);
  auto receive = TokenEvent(SetFlag<&TCP4_PACK::RxFlag>, pack);
  auto close = TokenEvent(SetFlag<&TCP4_PACK::CloseFlag>, pack);
  if (!connect || !transmit || !receive || !close) {
    DebugError("InitializeInstanceData() error, close events\n");
    return Status::OutOfResources;
  }
  pack.connect_event = *std::move(connect);
  pack.transmit_event = *std::move(transmit);
  pack.receive_event = *std::move(receive);
  pack.close_event = *std::move(close);
  pack.ConnectToken.completion_token = {pack.connect_event.Get(), Status::NotReady};
  pack.TransmitToken.completion_token = {pack.transmit_event.Get(), Status::NotReady};
  pack.TransmitToken.packet.tx_data = &pack.TxData;
  pack.ReceiveToken.completion_token = {pack.receive_event.Get(), Status::NotReady};
  pack.ReceiveToken.packet.rx_data = &pack.RxData;
  pack.CloseToken.completion_token = {pack.close_event.Get(), Status::NotReady};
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
  Status status = Status::Success;
  for (uint16_t i = 0; i < config.route_table_size && config.route_table; ++i) {
    const efi::Ip4RouteTable& route = config.route_table[i];
    if (route.gateway_address.IsZero()) continue;
    status = pack.Tcp4->Routes(pack.Tcp4, false, &route.subnet_address, &route.subnet_mask,
                               &route.gateway_address);
    if (Failed(status)) {
      DebugError("TCP Add Route Fail, Status = %r\n", status);
      return status;
    }
  }
  return status;
}

Status HttpTransmit(std::string request, TCP4_PACK& pack) {
  pack.request = std::move(request);
  pack.TxData.data_length = static_cast<uint32_t>(pack.request.size());
  pack.TxData.fragment_count = 1;
  pack.TxData.fragment_table[0] = {static_cast<uint32_t>(pack.request.size()), pack.request.data()};
  pack.TransmitToken.completion_token.status = Status::NotReady;
  // A flag left from the last request would make this one look finished.
  pack.TxFlag = false;
  const Status status = pack.Tcp4->Transmit(pack.Tcp4, &pack.TransmitToken);
  DebugPrint("HttpTransmit Status = %r\n", status);
  if (Succeeded(status) && pack.TxFlag) {
    pack.TxFlag = false;
    return pack.TransmitToken.completion_token.status;
  }
  return status;
}

Status TcpWait(TCP4_PACK& pack, volatile bool& flag, uint64_t limit) {
  auto deadline = Deadline::After(limit);
  if (!deadline) return deadline.error();
  while (!flag) {
    if (deadline->Passed()) return Status::Timeout;
    pack.Tcp4->Poll(pack.Tcp4);
  }
  flag = false;
  return Status::Success;
}
