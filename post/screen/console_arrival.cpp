#include "post/screen/console_arrival.h"

#include <algorithm>

#include "engine/hooks.h"
#include "platform/debug.h"
#include "platform/efi/console.h"
#include "platform/efi/device_path.h"
#include "platform/firmware.h"
#include "platform/protocol.h"
#include "platform/protocols/console_control.h"
#include "platform/protocols/pointer_device.h"
#include "post/boot/hot_keys.h"
#include "post/flow/post_keys.h"
#include "post/flow/setup_entry.h"
#include "post/post_state.h"
#include "post/screen/graphics_modes.h"
#include "post/screen/post_screen.h"

namespace post {
namespace {

constexpr uint64_t kKeyCheckPeriod = Milliseconds(500);

// The input protocols are watched too: with any of them, console input may have become ready.
constexpr Guid kConsoleProtocols[] = {
    efi::GraphicsOutputProtocol::kGuid,  ConsoleControlProtocol::kGuid,
    efi::SimpleTextInputProtocol::kGuid, efi::SimpleTextOutputProtocol::kGuid,
    PointerDeviceProtocol::kGuid,
};

// The watch's events and what they have started, reached only in this file.
struct ArrivalState {
  Event notifications[std::size(kConsoleProtocols)];
  bool post_screen_started = false;
  bool post_checks_started = false;
} arrival;

void StartPostScreen() {
  if (!std::exchange(arrival.post_screen_started, true)) InitPostScreen();
}

void StartPostChecks() {
  if (std::exchange(arrival.post_checks_started, true)) return;
  LoadBootOptionHotKeys();
  PreservePostScreen([] { return engine::CallPostPasswordHook(CheckPasswordAtBoot); });

  auto timer = Event::Timer(efi::TimerDelay::Periodic, kKeyCheckPeriod, OnKeyCheckTimer);
  if (!timer) return;
  Flow().key_check_timer = std::move(*timer);
  ReportIfFailed(Flow().key_check_timer.Signal(), "Key check not started");
}

// A platform that sets up console input without a handle keeps both consoles on one.
void SupplyConsoleInputHandle() {
  efi::SystemTable& table = SystemTable();
  if (!table.con_in || table.console_in_handle) return;
  table.console_in_handle = table.console_out_handle;
  table.header.crc32 = 0;
  // It fails only for a null buffer or a size of 0.
  (void)BootServices().CalculateCrc32(&table, table.header.header_size, &table.header.crc32);
}

void OnConsoleArrival(efi::EventHandle, void*) {
  const bool has_display = LocateGraphicsOutput() != nullptr;
  if (engine::State().post_state >= PostState::SetupRequested) return;
  SupplyConsoleInputHandle();
  if (!has_display || !IsProtocolInstalled(ConsoleControlProtocol::kGuid) ||
      !IsProtocolInstalled(efi::SimpleTextOutputProtocol::kGuid) || !SystemTable().con_out) {
    return;
  }
  StartPostScreen();
  if (SystemTable().con_in) StartPostChecks();
}

}  // namespace

Status RegisterConsoleNotifies() {
  // Only the first is essential: it keeps the graphics output up to date.
  arrival.notifications[0] = TRY(Event::OnProtocol(kConsoleProtocols[0], OnConsoleArrival));
  for (size_t i = 1; i < std::size(kConsoleProtocols); ++i) {
    auto event = Event::OnProtocol(kConsoleProtocols[i], OnConsoleArrival);
    if (event) arrival.notifications[i] = std::move(*event);
  }
  TRY(arrival.notifications[0].Signal());
  return Status::Success;
}

void EnsurePostScreen() {
  LocateGraphicsOutput();
  StartPostScreen();
  StartPostChecks();
}

}  // namespace post
