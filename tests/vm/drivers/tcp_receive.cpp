// Started by the board after the setup driver: the yardstick of the download. It fetches one file
// over the firmware's TCP4 in a bare loop, with the update client's fragment size and nothing
// else to do, and with its TCP options, and says on the debug port how long that took:
//
//   bench: tcp-receive BYTES TICKS     the body's bytes, and the ticks from the request to the
//                                      last of them
//   bench: tcp-receive failed TEXT     what went wrong
//
// It takes a fixed address in the benchmark's network: the board's subnet 10.77.0.0/24 with the
// router at 10.77.0.1, and the file /pub/bios/BENCH.ZIP of the update server 198.51.100.80.

#include "netupdate/client/tcp_session.h"
#include "platform/debug.h"
#include "platform/efi/service_binding.h"
#include "platform/efi/tcp4.h"
#include "platform/event.h"
#include "platform/firmware.h"
#include "platform/format.h"
#include "platform/hardware.h"
#include "platform/protocol.h"

namespace {

constexpr efi::Ipv4Address kStation{{10, 77, 0, 30}};
constexpr efi::Ipv4Address kSubnetMask{{255, 255, 255, 0}};
constexpr efi::Ipv4Address kRouter{{10, 77, 0, 1}};
constexpr efi::Ipv4Address kServer{{198, 51, 100, 80}};
constexpr uint8_t kTimeToLive = 128;
constexpr std::string_view kRequest =
    "GET /pub/bios/BENCH.ZIP HTTP/1.1\r\nHost: bench\r\nConnection: close\r\n\r\n";
constexpr auto kFragmentSize = static_cast<uint32_t>(kTcpFragmentSize);
constexpr std::string_view kLengthField = "Content-Length: ";
constexpr std::string_view kHeadEnd = "\r\n\r\n";

struct Session {
  efi::Tcp4Protocol* tcp = nullptr;
  volatile bool done = false;
  Event event;
};

void SetDone(efi::EventHandle, void* context) { static_cast<Session*>(context)->done = true; }

// Polls until the token's event has come; its status, or Status::Timeout.
Status WaitFor(Session& session, efi::Tcp4CompletionToken& token) {
  auto deadline = Event::Timer(efi::TimerDelay::Relative, kTcpReceiveWait);
  if (!deadline) return deadline.error();
  while (!session.done) {
    if (deadline->Check()) return Status::Timeout;
    (void)session.tcp->Poll(
        session.tcp);  // It only hurries the transfer; the loop waits for its end.
  }
  session.done = false;
  return token.status;
}

Status Fail(std::string_view what, Status status) {
  DebugPrint("bench: tcp-receive failed %a: %r", what, status);
  return status;
}

Status Receive() {
  auto* binding =
      static_cast<efi::ServiceBindingProtocol*>(LocateProtocol(efi::kTcp4ServiceBindingGuid));
  if (!binding) return Fail("no TCP4", Status::NotFound);
  efi::Handle child = nullptr;
  TRY(binding->CreateChild(binding, &child));
  Session session;
  session.tcp = HandleProtocol<efi::Tcp4Protocol>(child);
  auto event = Event::Create(efi::EventType::NotifySignal, efi::Tpl::Callback, SetDone, &session);
  if (!session.tcp || !event) return Fail("no TCP4 child", Status::OutOfResources);
  session.event = *std::move(event);

  efi::Tcp4Option options = kTcpOptions;
  const efi::Tcp4ConfigData config{.time_to_live = kTimeToLive,
                                   .access_point = {.station_address = kStation,
                                                    .subnet_mask = kSubnetMask,
                                                    .remote_address = kServer,
                                                    .remote_port = kHttpPort,
                                                    .active_flag = true},
                                   .control_option = &options};
  efi::Tcp4Protocol& tcp = *session.tcp;
  if (const Status s = tcp.Configure(&tcp, &config); Failed(s)) return Fail("configure", s);
  const efi::Ipv4Address any{};
  if (const Status s = tcp.Routes(&tcp, false, &any, &any, &kRouter); Failed(s))
    return Fail("route", s);
  efi::Tcp4ConnectionToken connect{{session.event.Get(), Status::NotReady}};
  Status status = tcp.Connect(&tcp, &connect);
  if (Succeeded(status)) status = WaitFor(session, connect.completion_token);
  if (Failed(status)) return Fail("connect", status);

  const uint64_t start = hardware::ReadTsc();
  std::string request{kRequest};
  efi::Tcp4TransmitData sent{
      .push = true,
      .data_length = static_cast<uint32_t>(request.size()),
      .fragment_count = 1,
      .fragment_table = {{static_cast<uint32_t>(request.size()), request.data()}}};
  efi::Tcp4IoToken transmit{{session.event.Get(), Status::NotReady}, {}};
  transmit.packet.tx_data = &sent;
  status = tcp.Transmit(&tcp, &transmit);
  if (Succeeded(status)) status = WaitFor(session, transmit.completion_token);
  if (Failed(status)) return Fail("request", status);

  ByteVector fragment(kFragmentSize);
  std::string head;
  std::optional<uint64_t> length;
  uint64_t body = 0;
  while (!length || body < *length) {
    efi::Tcp4ReceiveData received{.data_length = kFragmentSize,
                                  .fragment_count = 1,
                                  .fragment_table = {{kFragmentSize, fragment.data()}}};
    efi::Tcp4IoToken token{{session.event.Get(), Status::NotReady}, {}};
    token.packet.rx_data = &received;
    status = tcp.Receive(&tcp, &token);
    if (Succeeded(status)) status = WaitFor(session, token.completion_token);
    if (Failed(status)) return Fail("receive", status);
    const size_t count = received.fragment_table[0].fragment_length;
    if (length) {
      body += count;
      continue;
    }
    // Only the head is looked at: the body's bytes are counted, as a bare loop would.
    head.append(reinterpret_cast<const char*>(fragment.data()), count);
    const size_t end = head.find(kHeadEnd);
    if (end == std::string::npos) continue;
    const size_t field = head.find(kLengthField);
    if (field == std::string::npos || field > end) return Fail("no length", Status::ProtocolError);
    uint64_t value = 0;
    for (size_t i = field + kLengthField.size(); i < end && head[i] >= '0' && head[i] <= '9'; ++i)
      value = value * 10 + static_cast<uint64_t>(head[i] - '0');
    length = value;
    body = head.size() - end - kHeadEnd.size();
  }
  const uint64_t ticks = hardware::ReadTsc() - start;
  DebugPrint("bench: tcp-receive %d %d", body, ticks);
  ReportIfFailed(tcp.Configure(&tcp, nullptr), "bench: connection not reset");
  ReportIfFailed(binding->DestroyChild(binding, child), "bench: child not destroyed");
  return Status::Success;
}

}  // namespace

Status EfiMain(efi::Handle, efi::SystemTable*) {
  (void)Receive();
  return Status::Success;
}
