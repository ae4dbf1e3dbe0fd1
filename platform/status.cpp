#include "platform/status.h"

#include <span>

namespace {

constexpr uint64_t kPlatformInitBit = uint64_t{1} << 61;
constexpr uint64_t kOemBit = uint64_t{1} << 62;

constexpr std::string_view kWarnings[] = {"EFI_SUCCESS", "EFI_WARN_UNKNOWN_GLYPH",
                                          "EFI_WARN_DELETE_FAILURE", "EFI_WARN_WRITE_FAILURE",
                                          "EFI_WARN_BUFFER_TOO_SMALL"};
constexpr std::string_view kPlatformWarnings[] = {"EFI_WARN_INTERRUPT_SOURCE_PENDING",
                                                  "EFI_WARN_INTERRUPT_SOURCE_QUIESCED"};
constexpr std::string_view kErrors[] = {
    "EFI_LOAD_ERROR",           "EFI_INVALID_PARAMETER",  "EFI_UNSUPPORTED",
    "EFI_BAD_BUFFER_SIZE",      "EFI_BUFFER_TOO_SMALL",   "EFI_NOT_READY",
    "EFI_DEVICE_ERROR",         "EFI_WRITE_PROTECTED",    "EFI_OUT_OF_RESOURCES",
    "EFI_VOLUME_CORRUPTED",     "EFI_VOLUME_FULL",        "EFI_NO_MEDIA",
    "EFI_MEDIA_CHANGED",        "EFI_NOT_FOUND",          "EFI_ACCESS_DENIED",
    "EFI_NO_RESPONSE",          "EFI_NO_MAPPING",         "EFI_TIMEOUT",
    "EFI_NOT_STARTED",          "EFI_ALREADY_STARTED",    "EFI_ABORTED",
    "EFI_ICMP_ERROR",           "EFI_TFTP_ERROR",         "EFI_PROTOCOL_ERROR",
    "EFI_INCOMPATIBLE_VERSION", "EFI_SECURITY_VIOLATION", "EFI_CRC_ERROR",
    "EFI_END_OF_MEDIA",         "EFI_UNDEFINED_29",       "EFI_UNDEFINED_30"};
constexpr std::string_view kPlatformErrors[] = {"EFI_INTERRUPT_PENDING", "EFI_REQUEST_UNLOAD_IMAGE",
                                                "EFI_NOT_AVAILABLE_YET"};
constexpr std::string_view kNetworkErrors[] = {"EFI_CONNECTION_FIN", "EFI_CONNECTION_RESET",
                                               "EFI_CONNECTION_REFUSED"};
constexpr std::string_view kOemErrors[] = {"EFI_DBE_EOF", "EFI_DBE_BOF"};

struct NameRun {
  uint64_t first;
  std::span<const std::string_view> names;
};

constexpr NameRun kRuns[] = {
    {0, kWarnings},
    {kPlatformInitBit, kPlatformWarnings},
    {kStatusErrorBit | 1, kErrors},
    {std::to_underlying(Status::ConnectionFin), kNetworkErrors},
    {kStatusErrorBit | kPlatformInitBit, kPlatformErrors},
    {kStatusErrorBit | kOemBit | 1, kOemErrors},
};

}  // namespace

std::string_view StatusName(Status status) {
  for (const NameRun& run : kRuns) {
    const uint64_t index = std::to_underlying(status) - run.first;
    if (index < run.names.size()) return run.names[index];
  }
  return {};
}
