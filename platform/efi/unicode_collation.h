// Case conversion and pattern matching. Both versions of the protocol have this layout.
#pragma once

#include "platform/base.h"

namespace efi {

struct UnicodeCollationProtocol {
  static constexpr Guid kGuid{"A4C751FC-23AE-4C3E-92E9-4964CF63F349"};
  static constexpr Guid kFirstVersionGuid{"1D85CD7F-F43D-11D2-9A0C-0090273FC14D"};

  void* StriColl;
  bool (*MetaiMatch)(UnicodeCollationProtocol*, const char16_t* text, const char16_t* pattern);
  void (*StrLwr)(UnicodeCollationProtocol*, char16_t* text);
  void (*StrUpr)(UnicodeCollationProtocol*, char16_t* text);
};

}  // namespace efi
