#include "board/qemu/debug_port.h"

#include "platform/efi/status_code.h"
#include "platform/event.h"
#include "platform/hardware.h"
#include "platform/protocol.h"

namespace board {
namespace {

constexpr uint16_t kDebugPort = 0x402;

// Runs at any task priority, so it must not allocate.
Status OnStatusCode(efi::StatusCodeType, uint32_t, uint32_t, const Guid*,
                    const efi::StatusCodeData* data) {
  if (!data || data->type != efi::StatusCodeStringData::kGuid) return Status::Success;
  const auto* text = reinterpret_cast<const efi::StatusCodeStringData*>(data);
  if (text->string_type != efi::StatusCodeStringData::kAscii) return Status::Success;
  for (const char c : std::string_view{text->ascii}) hardware::OutPort8(kDebugPort, c);
  return Status::Success;
}

}  // namespace

Status RouteStatusCodesToDebugPort() {
  // Looked up once: the router stays while boot services do.
  static auto* router = LocateProtocol<efi::StatusCodeHandlerProtocol>();
  if (!router) return Status::NotFound;
  TRY(router->Register(OnStatusCode, efi::Tpl::HighLevel));
  // The router lives on under the operating system; this image does not.
  static const auto handover =
      Event::OnGroup(efi::kExitBootServicesGroupGuid,
                     // The firmware goes away next: nothing is left to tell of a refusal.
                     [](efi::EventHandle, void*) { (void)router->Unregister(OnStatusCode); });
  return handover.error();
}

}  // namespace board
