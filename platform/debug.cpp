#include "platform/debug.h"

#include "platform/firmware.h"
#include "platform/protocol.h"

namespace {

Status Report(efi::StatusCodeType type, uint32_t value, const efi::StatusCodeData* data) {
  // Located once: the service stays while boot services do.
  static efi::StatusCodeProtocol* service = nullptr;
  if (!service && HasFirmware()) service = LocateProtocol<efi::StatusCodeProtocol>();
  if (!service) return Status::NotFound;
  // The firmware refuses a report that begins while another is being delivered, and a timer or
  // other notification that came in the middle of ours would begin one: its line would be lost.
  // So ours go out above the priority of every notification, which then waits for the end.
  const TplScope delivering{efi::Tpl::Notify};
  return service->ReportStatusCode(type, value, 0, nullptr, data);
}

Status ReportText(DebugLevel level, const char* text) {
  using enum efi::StatusCodeType;
  const efi::StatusCodeStringData data{.ascii = text};
  return Report(level == DebugLevel::Error ? Debug | MinorError : Debug,
                efi::kSoftwareBootServiceDriver, &data.header);
}

}  // namespace

Status ReportStatusCodeValue(efi::StatusCodeType type, uint32_t value) {
  return Report(type, value, nullptr);
}

Status DebugText(DebugLevel level, std::string_view text) {
  std::string line{text};
  if (!line.ends_with('\n')) line += '\n';
  return ReportText(level, line.c_str());
}

void DebugLine(DebugLevel level, std::string_view format, FormatArguments arguments) {
  // A line that the firmware did not take has nowhere else to go.
  (void)DebugText(level, FormatList(format, arguments));
}

void ReportIfFailed(Status status, std::string_view what) {
  if (Failed(status)) DebugError("%s: %r", what, status);
}

void Panic(const char* reason) {
  // Nothing is formatted: memory may be what has run out.
  for (const char* text : {"Panic: ", reason, "\n"}) (void)ReportText(DebugLevel::Error, text);
  __builtin_trap();
}
