// Reads the PPPoE session record as the driver that carries IP in the session would, and logs its
// 22 bytes whenever they change: "pppoe-data: 01 52 54 ...".

#include "platform/debug.h"
#include "platform/efi/udp4.h"
#include "platform/event.h"
#include "platform/firmware.h"
#include "platform/protocol.h"
#include "platform/protocols/net_update.h"

namespace {

// A reading is logged once the firmware has taken its line; until then it is tried again at the
// next reading, so that no state of the record goes unseen.
void Read(efi::EventHandle, void*) {
  static std::string logged;
  const auto* record = LocateProtocol<VelkPppoeData>();
  if (!record) return;
  std::string line = "pppoe-data:";
  for (const uint8_t byte : AsBytes(*record)) line += Format(std::string_view{" %02x"}, byte);
  if (line != logged && Succeeded(DebugText(DebugLevel::Info, line))) logged = std::move(line);
}

}  // namespace

// The record is installed zeroed and filled at once. The board has no driver that carries IP in
// the session, so the record is then enabled only until the DNS query that follows finds no way
// out: too short a time for a timer to be sure of. So it is read as it is published, again when
// that query's UDP4 child appears (after the fill, before the session ends), and at every timer
// tick, which sees it disabled at the session's end.
constexpr uint64_t kPollPeriod = Milliseconds(1);

Status EfiMain(efi::Handle, efi::SystemTable*) {
  static const auto published = Event::OnProtocol(VelkPppoeData::kGuid, Read);
  if (!published) return published.error();
  static const auto udp_child = Event::OnProtocol(efi::Udp4Protocol::kGuid, Read);
  if (!udp_child) return udp_child.error();
  static const auto timer = Event::Timer(efi::TimerDelay::Periodic, kPollPeriod, Read, nullptr);
  return timer.error();
}
