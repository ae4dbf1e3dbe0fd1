// The link under PPPoE: whole Ethernet frames sent and received through the managed network.
#include <algorithm>
#include <bit>

#include "netupdate/client/pppoe_service.h"
#include "platform/byte_reader.h"
#include "platform/debug.h"
#include "platform/firmware.h"
#include "platform/secret.h"

namespace {

constexpr size_t kTracedPayload = 30;

struct TransmitRecord {
  // An authentication frame carries the password or what is made from it.
  ~TransmitRecord() { Wipe(frame); }

  efi::ManagedNetworkCompletionToken token{};
  efi::ManagedNetworkTransmitData data{};
  ByteVector frame;
  Event event;
};

void TraceFrame(const PppoeHeader& header, Bytes payload) {
  DebugPrint(
      "PPPOE_Send_Frame: Protocol Type=%x, VersionType=%x, code=%02x, Session ID=%04x, "
      "Length=%04x\n",
      std::byteswap(header.ether_type), header.version_type, header.code, header.session_id,
      std::byteswap(header.length));
  // Authentication packets carry the password or what is made from it.
  if (std::byteswap(header.ether_type) == std::to_underlying(EtherType::Session)) {
    const uint16_t protocol = ByteReader{payload}.ReadBigEndian<uint16_t>().value_or(0);
    if (protocol == std::to_underlying(PppProtocol::Pap) ||
        protocol == std::to_underlying(PppProtocol::Chap))
      return;
  }
  std::string line;
  for (const uint8_t byte : payload.first(std::min(payload.size(), kTracedPayload)))
    line += Format(std::string_view{"%02x "}, byte);
  DebugPrint("%a\n", line);
}

void PPPOE_SendFrameCallback(efi::EventHandle, void* context) {
  delete static_cast<TransmitRecord*>(context);
}

Status PostReceive(PPPOE_SERVICE& service) {
  auto& record = *service.receive;
  record.token.status = Status::NotReady;
  record.token.packet.rx_data = nullptr;
  return service.mnp->Receive(service.mnp.get(), &record.token);
}

MacBytes MacAt(const void* address) {
  MacBytes mac;
  std::copy_n(static_cast<const uint8_t*>(address), mac.size(), mac.begin());
  return mac;
}

std::optional<ByteVector> FrameOf(const efi::ManagedNetworkReceiveData& data) {
  if (!data.destination_address || !data.source_address || !data.packet_data) return {};
  return JoinFrame(MacAt(data.destination_address), MacAt(data.source_address), data.protocol_type,
                   {static_cast<const uint8_t*>(data.packet_data), data.data_length});
}

void Receive_PPPOE_Frame(PPPOE_SERVICE& service) {
  efi::ManagedNetworkCompletionToken& token = service.receive->token;
  if (token.status == Status::Aborted) return DebugError("Frame Status Fail\n");
  efi::ManagedNetworkReceiveData* data = token.packet.rx_data;
  const auto frame = FrameOf(*data);
  const uint16_t type = data->protocol_type;
  // Signalling an event that the network gave us cannot fail.
  if (data->recycle_event) (void)BootServices().SignalEvent(data->recycle_event);
  if (frame) {
    if (type == std::to_underlying(EtherType::Discovery))
      PPPOE_Receive_Discovery(service, *frame);
    else if (type == std::to_underlying(EtherType::Session))
      PPPOE_Receive_Session(service, *frame);
    // Other traffic on the link is none of ours.
  } else {
    DebugError("Receive Discovery Packet Size Error\n");
  }
  if (service.receive) ReportIfFailed(PostReceive(service), "PPPoE receive not posted again");
}

void PPPOE_ReceiveNotify(efi::EventHandle, void* context) {
  auto& record = *static_cast<PppoeReceiveRecord*>(context);
  if (Failed(record.token.status) || !record.token.packet.rx_data)
    return DebugError("Mnp error, Status=%r.\n", record.token.status);
  Receive_PPPOE_Frame(*record.service);
}

}  // namespace

Status StartReceiving(PPPOE_SERVICE& service) {
  auto record = std::make_unique<PppoeReceiveRecord>();
  record->service = &service;
  auto event = Event::Create(efi::EventType::NotifySignal, efi::Tpl::Callback, PPPOE_ReceiveNotify,
                             record.get());
  if (!event) return event.error();
  record->event = *std::move(event);
  record->token.event = record->event.Get();
  service.receive = std::move(record);
  const Status status = PostReceive(service);
  if (Failed(status)) service.receive.reset();
  return status;
}

PPPOE_SERVICE::~PPPOE_SERVICE() {
  timer.Close();
  // NotFound when no receive is posted; the record goes either way.
  if (receive && mnp) (void)mnp->Cancel(mnp.get(), &receive->token);
  receive.reset();
  Wipe(ppp.login_password);
}

Status PPPOE_ConfigMnp(PPPOE_SERVICE& service, std::optional<EtherType> type) {
  service.mnp_config = {.protocol_type_filter = type ? std::to_underlying(*type) : uint16_t{0},
                        .enable_unicast_receive = true,
                        .enable_broadcast_receive = true,
                        .flush_queues_on_reset = true,
                        .disable_background_polling = false};
  return service.mnp->Configure(service.mnp.get(), &service.mnp_config);
}

Status PPPOE_Send_Frame(PPPOE_SERVICE& service, ByteVector frame) {
  const auto header = ReadAt<PppoeHeader>(frame);
  if (!header) return Status::InvalidParameter;
  const size_t length =
      std::min<size_t>(std::byteswap(header->length), frame.size() - sizeof(PppoeHeader));
  TraceFrame(*header, Bytes{frame}.subspan(sizeof(PppoeHeader), length));
  auto record = std::make_unique<TransmitRecord>();
  auto event = Event::Create(efi::EventType::NotifySignal, efi::Tpl::Callback,
                             PPPOE_SendFrameCallback, record.get());
  if (!event) {
    DebugError("Create Event Fail\n");
    return event.error();
  }
  record->event = *std::move(event);
  record->frame = std::move(frame);
  const uint32_t header_size = service.snp_mode.media_header_size
                                   ? service.snp_mode.media_header_size
                                   : sizeof(EthernetHeader);
  record->data = {.data_length = static_cast<uint32_t>(record->frame.size() - header_size),
                  .header_length = static_cast<uint16_t>(header_size),
                  .fragment_count = 1};
  record->data.fragment_table[0] = {static_cast<uint32_t>(record->frame.size()),
                                    record->frame.data()};
  record->token = {.event = record->event.Get(), .status = Status::NotReady};
  record->token.packet.tx_data = &record->data;
  const Status status = service.mnp->Transmit(service.mnp.get(), &record->token);
  if (Failed(status)) {
    DebugError("Mnp Transmit Fail\n");
    return status;
  }
  (void)record.release();  // The completion frees it.
  return Status::Success;
}

Status SendPpp(PPPOE_SERVICE& service, PppProtocol protocol, Bytes packet) {
  PppoeFrameBuilder frame{service.ac_mac, service.own_mac, EtherType::Session, PppoeCode::Session,
                          service.session_id};
  const uint16_t wire_protocol = std::byteswap(std::to_underlying(protocol));
  frame.AddPayload(AsBytes(wire_protocol));
  frame.AddPayload(packet);
  return PPPOE_Send_Frame(service, frame.Take());
}
