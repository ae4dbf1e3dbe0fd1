#include "platform/debug.h"

#include "platform/protocol.h"

namespace {

Status Report(efi::StatusCodeType type, uint32_t value, const efi::StatusCodeData* data) {
  // Located once: the service stays while boot services do.
  static efi::StatusCodeProtocol* service = nullptr;
  if (!service && HasFirmware()) service = LocateProtocol<efi::StatusCodeProtocol>();
  if (!service) return Status::NotFound;
  return service->ReportStatusCode(type, value, 0, nullptr, data);
}

void ReportText(DebugLevel level, const char* text) {
  using enum efi::StatusCodeType;
  const efi::StatusCodeStringData data{.ascii = text};
  // A line that cannot be told has nowhere else to go.
  (void)Report(level == DebugLevel::Error ? Debug | MinorError : Debug,
               efi::kSoftwareBootServiceDriver, &data.header);
}

}  // namespace

Status ReportStatusCodeValue(efi::StatusCodeType type, uint32_t value) {
  return Report(type, value, nullptr);
}

void DebugLine(DebugLevel level, std::string_view format, FormatArguments arguments) {
  std::string line = FormatList(format, arguments);
  if (!line.ends_with('\n')) line += '\n';
  ReportText(level, line.c_str());
}

void ReportIfFailed(Status status, std::string_view what) {
  if (Failed(status)) DebugError("%s: %r", what, status);
}

void Panic(const char* reason) {
  // Nothing is formatted: memory may be what has run out.
  for (const char* text : {"Panic: ", reason, "\n"}) ReportText(DebugLevel::Error, text);
  __builtin_trap();
}
