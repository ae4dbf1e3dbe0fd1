// Reads the PPPoE session record as the driver that carries IP in the session would, from a timer
// and logs its 22 bytes whenever they change: "pppoe-data: 01 52 54 ...".

#include "platform/debug.h"
#include "platform/efi/udp4.h"
#include "platform/event.h"
#include "platform/firmware.h"
#include "platform/protocol.h"
#include "platform/protocols/net_update.h"

namespace {

void Poll(efi::EventHandle, void*) {
  static std::string last;
  const auto* record = LocateProtocol<VelkPppoeData>();
  if (!record) return;
  std::string line = "pppoe-data:";
  for (const uint8_t byte : AsBytes(*record)) line += Format(std::string_view{" %02x"}, byte);
  if (std::exchange(last, line) != line) DebugPrint("%a\n", line);
}

}  // namespace

// The board has no driver that carries IP in the session, so the record is enabled only until the
// DNS query after the session finds no way out, which can be shorter than the firmware's timer
// tick. So the record is read at every tick, and also when a UDP4 child appears: the query opens
// one between the record's publication and the end of the session.
constexpr uint64_t kPollPeriod = Milliseconds(1);

Status EfiMain(efi::Handle, efi::SystemTable*) {
  static const auto timer = Event::Timer(efi::TimerDelay::Periodic, kPollPeriod, Poll, nullptr);
  if (!timer) return timer.error();
  static const auto udp_child = Event::OnProtocol(efi::Udp4Protocol::kGuid, Poll);
  return udp_child.error();
}
