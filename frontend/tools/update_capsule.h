// The BIOS image that the platform hands over in a capsule when it boots to update its flash.
#pragma once

#include "platform/base.h"

namespace frontend {

// The name of update capsules, unless the variable "FwUpdCapGuid" gives another.
inline constexpr Guid kDefaultUpdateCapsuleGuid{"DC3C73C0-91DB-5B7B-90EB-FDF381F5F95D"};
inline constexpr Guid kFwUpdCapVariableGuid{"8E99C26B-2C18-44CE-9F89-1D934857CEA2"};

// Of the capsules, each as the platform left it, the first that holds a firmware capsule: its
// bytes, behind the update capsule's header when there is one. Status::NotFound when none does.
Result<Bytes> FindUpdateCapsule(std::span<const Bytes> capsules, const Guid& capsule_guid);

// The same over the capsule blocks of the hand-off list.
Result<Bytes> FindUpdateCapsule();

}  // namespace frontend
