#include "frontend/screens/update_capsule.h"

#include <vector>

#include "engine/support/hob_list.h"
#include "platform/byte_reader.h"
#include "platform/variable.h"

namespace frontend {
namespace {

constexpr Guid kUpdateCapsuleVariableGuid{"8E99C26B-2C18-44CE-9F89-1D934857CEA2"};
constexpr size_t kCapsuleHeaderSizeOffset = 16;
constexpr size_t kImageSizeOffset = 24;

// Without its capsule header, if it has one; none when that header is longer than the capsule.
std::optional<Bytes> Payload(Bytes capsule, const Guid& capsule_guid) {
  const Result<Guid> guid = ReadAt<Guid>(capsule);
  if (!guid || *guid != capsule_guid) return capsule;
  const Result<uint32_t> header_size = ReadAt<uint32_t>(capsule, kCapsuleHeaderSizeOffset);
  if (!header_size || *header_size > capsule.size()) return std::nullopt;
  return capsule.subspan(*header_size);
}

}  // namespace

std::optional<Bytes> FindCapsuleImage(std::span<const Bytes> capsules, const Guid& capsule_guid,
                                      const Guid& image_guid) {
  for (const Bytes capsule : capsules) {
    const std::optional<Bytes> data = Payload(capsule, capsule_guid);
    if (!data || data->empty()) continue;
    const Result<uint32_t> image_size = ReadAt<uint32_t>(*data, kImageSizeOffset);
    const Result<Guid> guid = ReadAt<Guid>(*data);
    if (!image_size || !guid || data->size() < *image_size || *guid != image_guid) continue;
    return *data;
  }
  return std::nullopt;
}

std::optional<Bytes> FindUpdateCapsule(const Guid& image_guid) {
  const Guid capsule_guid = GetVariableAs<Guid>(u"FwUpdCapGuid", kUpdateCapsuleVariableGuid)
                                .value_or(kDefaultUpdateCapsuleGuid);
  std::vector<Bytes> capsules;
  for (const efi::CapsuleHob* hob = engine::GetNextCapsuleHob(engine::GetHobList()); hob;
       hob = engine::GetNextCapsuleHob(&hob->header)) {
    capsules.push_back(
        {reinterpret_cast<const uint8_t*>(hob->base_address), static_cast<size_t>(hob->length)});
  }
  return FindCapsuleImage(capsules, capsule_guid, image_guid);
}

}  // namespace frontend
