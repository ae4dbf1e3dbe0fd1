// Writing into the form browser's edit data, the way any driver would.
#pragma once

#include "platform/base.h"

namespace engine {

// The configuration without its "&VALUE=" fields, which makes it a request.
String StripConfigValueFields(StringView configuration);

// Replaces the browser's copy of a varstore by `data`. NotFound without a form browser or
// configuration routing, else the status of the call that failed.
Status SetBrowserData(Bytes data, const Guid& guid, const char16_t* name);

}  // namespace engine
