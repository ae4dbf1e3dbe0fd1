// The BIOS image that the platform delivered in a capsule, for the flash tool's capsule mode.
#pragma once

#include <optional>
#include <span>

#include "platform/base.h"

namespace frontend {

inline constexpr Guid kDefaultUpdateCapsuleGuid{"DC3C73C0-91DB-5B7B-90EB-FDF381F5F95D"};

// The first capsule that holds an image beginning with `image_guid`, without the capsule's header
// when it has the update capsule's GUID. None when there is no such capsule.
std::optional<Bytes> FindCapsuleImage(std::span<const Bytes> capsules, const Guid& capsule_guid,
                                      const Guid& image_guid);

// The same over the capsules of the hand-off blocks; "FwUpdCapGuid" names the capsule GUID.
std::optional<Bytes> FindUpdateCapsule(const Guid& image_guid);

}  // namespace frontend
