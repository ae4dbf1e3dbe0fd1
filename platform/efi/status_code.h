// Status-code reporting.
#pragma once

#include "platform/efi/system.h"

namespace efi {

// A kind in the low byte, a severity in the high one.
enum class StatusCodeType : uint32_t {
  Progress = 1,
  Error = 2,
  Debug = 3,
  MinorError = 0x40000000,
  MajorError = 0x80000000,
};
DEFINE_FLAG_OPERATORS(StatusCodeType);

inline constexpr uint32_t kSoftwareBootServiceDriver = 0x03050000;

struct StatusCodeData {
  uint16_t header_size;
  uint16_t size;
  Guid type;
};
static_assert(sizeof(StatusCodeData) == 20);

struct StatusCodeStringData {
  static constexpr Guid kGuid{"92D11080-496F-4D95-BE7E-037488382B0A"};
  static constexpr uint32_t kAscii = 0;

  StatusCodeData header{sizeof(StatusCodeData),
                        sizeof(StatusCodeStringData) - sizeof(StatusCodeData), kGuid};
  uint32_t string_type = kAscii;
  const char* ascii = nullptr;
  uint64_t rest_of_union = 0;
};
static_assert(sizeof(StatusCodeStringData) == 40);

using StatusCodeFunction = Status (*)(StatusCodeType, uint32_t value, uint32_t instance,
                                      const Guid* caller, const StatusCodeData*);

struct StatusCodeProtocol {
  static constexpr Guid kGuid{"D2B2B828-0826-48A7-B3DF-983C006024F0"};

  StatusCodeFunction ReportStatusCode;
};

// A handler registered at Tpl::HighLevel is called at once, while the data is still there.
struct StatusCodeHandlerProtocol {
  static constexpr Guid kGuid{"86212936-0E76-41C8-A03A-2AF2FC1C39E2"};

  Status (*Register)(StatusCodeFunction, Tpl);
  Status (*Unregister)(StatusCodeFunction);
};

}  // namespace efi
