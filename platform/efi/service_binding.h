// The service-binding protocols through which a network driver hands out children.
#pragma once

#include "platform/efi/system.h"

namespace efi {

struct ServiceBindingProtocol {
  // `child` may point to null, which asks for a new handle.
  Status (*CreateChild)(ServiceBindingProtocol*, Handle* child);
  Status (*DestroyChild)(ServiceBindingProtocol*, Handle child);
};
static_assert(sizeof(ServiceBindingProtocol) == 16);

inline constexpr Guid kUdp4ServiceBindingGuid{"83F01464-99BD-45E5-B383-AF6305D8E9E6"};
inline constexpr Guid kTcp4ServiceBindingGuid{"00720665-67EB-4A99-BAF7-D3C33A1C7CC9"};
inline constexpr Guid kDhcp4ServiceBindingGuid{"9D9A39D8-BD42-4A73-A4D5-8EE94BE11380"};
inline constexpr Guid kManagedNetworkServiceBindingGuid{"F36FF770-A7E1-42CF-9ED2-56F0F271F44C"};
inline constexpr Guid kIp4ServiceBindingGuid{"C51711E7-B4BF-404A-BFB8-0A048EF1FFE4"};

// Opened only so that the child exists; never called.
inline constexpr Guid kIp4ProtocolGuid{"41D94CD2-35B6-455A-8258-D4E51334AADD"};

}  // namespace efi
