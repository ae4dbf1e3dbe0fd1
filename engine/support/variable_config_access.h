// HII Config Access for any varstore that is one UEFI variable of the same GUID and name.
#pragma once

#include "platform/efi/hii.h"

namespace engine {

// A request without a range is answered with the whole variable.
Status VariableExtractConfig(efi::HiiConfigAccessProtocol* self, const char16_t* request,
                             const char16_t** progress, char16_t** results);

// NotFound unless the PATH leads to a device. A variable that is missing or short grows to fit.
Status VariableRouteConfig(efi::HiiConfigAccessProtocol* self, const char16_t* configuration,
                           const char16_t** progress);

}  // namespace engine
