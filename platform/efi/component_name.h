// The names that a driver gives itself and the controllers it manages.
#pragma once

#include "platform/efi/system.h"

namespace efi {

// The two protocols differ only in their language codes. The names stay the driver's.
template <class Self>
struct ComponentNameFunctions {
  Status (*GetDriverName)(Self*, const char* language, const char16_t** name);
  Status (*GetControllerName)(Self*, Handle controller, Handle child, const char* language,
                              const char16_t** name);
  const char* supported_languages;
};

// With ISO 639-2 codes, such as "eng".
struct ComponentNameProtocol : ComponentNameFunctions<ComponentNameProtocol> {
  static constexpr Guid kGuid{"107A772C-D5E1-11D4-9A46-0090273FC14D"};
};

// With RFC 4646 codes, such as "en-US".
struct ComponentName2Protocol : ComponentNameFunctions<ComponentName2Protocol> {
  static constexpr Guid kGuid{"6A7A5CFF-E8D9-4F70-BADA-75AB3025CE14"};
};

}  // namespace efi
