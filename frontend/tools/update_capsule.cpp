#include "frontend/tools/update_capsule.h"

#include "engine/support/hob_list.h"
#include "platform/byte_reader.h"
#include "platform/protocols/flash.h"
#include "platform/variable.h"

namespace frontend {
namespace {

struct [[gnu::packed]] UefiCapsuleHeader {
  Guid guid;
  uint32_t header_size;
  uint32_t flags;
  uint32_t image_size;
};
static_assert(sizeof(UefiCapsuleHeader) == 28);

Guid UpdateCapsuleGuid() {
  return GetVariableAs<Guid>(u"FwUpdCapGuid", kFwUpdCapVariableGuid)
      .value_or(kDefaultUpdateCapsuleGuid);
}

// The capsule's data without the update capsule's header, which must lie inside it.
Result<Bytes> WithoutUpdateHeader(Bytes capsule, const Guid& capsule_guid) {
  const auto header = ReadAt<UefiCapsuleHeader>(capsule);
  if (!header || header->guid != capsule_guid) return capsule;
  if (header->header_size > capsule.size()) return Status::InvalidParameter;
  return capsule.subspan(header->header_size);
}

}  // namespace

Result<Bytes> FindUpdateCapsule(std::span<const Bytes> capsules, const Guid& capsule_guid) {
  for (const Bytes capsule : capsules) {
    const auto data = WithoutUpdateHeader(capsule, capsule_guid);
    if (!data || data->empty()) continue;
    const auto firmware = ReadAt<FirmwareCapsuleHeader>(*data);
    if (!firmware || firmware->guid != kFirmwareCapsuleHeaderGuid) continue;
    if (firmware->image_size > data->size()) continue;
    return data->first(firmware->image_size);
  }
  return Status::NotFound;
}

Result<Bytes> FindUpdateCapsule() {
  std::vector<Bytes> capsules;
  for (const efi::CapsuleHob* hob = engine::GetNextCapsuleHob(engine::GetHobList()); hob;
       hob = engine::GetNextCapsuleHob(&hob->header)) {
    if (hob->length > SIZE_MAX) continue;
    capsules.push_back(
        {reinterpret_cast<const uint8_t*>(hob->base_address), static_cast<size_t>(hob->length)});
  }
  return FindUpdateCapsule(capsules, UpdateCapsuleGuid());
}

}  // namespace frontend
