#include "board/image_resources.h"

#include <algorithm>

#include "platform/byte_reader.h"
#include "platform/firmware_file.h"
#include "platform/protocol.h"
#include "platform/protocols/image_resource.h"

namespace board {
namespace {

struct ImageSetHeader {
  static constexpr uint32_t kSignature = 0x53474D49;  // "IMGS"

  uint32_t signature;
  uint32_t count;
};

struct ImageEntry {
  uint32_t id;
  uint32_t offset;
  uint32_t size;
};

struct LoadedSet {
  Guid name;
  PoolBuffer data;
};

// The sets that callers have loaded, until they unload them.
std::vector<LoadedSet> loaded_sets;

const LoadedSet* FindSet(const Guid& name) {
  const auto found = std::ranges::find(loaded_sets, name, &LoadedSet::name);
  return found != loaded_sets.end() ? &*found : nullptr;
}

Status LoadSet(ImageResourceProtocol*, const Guid* name) {
  if (!FindSet(*name))
    loaded_sets.push_back({*name, TRY(ReadFirmwareSection(*name, efi::SectionType::Raw))});
  return Status::Success;
}

Status UnloadSet(ImageResourceProtocol*, const Guid* name) {
  const size_t count = std::erase_if(loaded_sets, [&](auto& set) { return set.name == *name; });
  return count != 0 ? Status::Success : Status::NotFound;
}

Status GetImage(ImageResourceProtocol* self, const Guid* name, uint16_t id, const uint8_t** data,
                size_t* size) {
  TRY(LoadSet(self, name));
  const Bytes image = TRY(FindImage(FindSet(*name)->data.View(), id));
  *data = image.data();
  *size = image.size();
  return Status::Success;
}

Status GetFrame(ImageResourceProtocol* self, const Guid* name, uint16_t id, uint32_t frame_count,
                uint32_t frame, const uint8_t** data, size_t* size) {
  if (frame_count == 0 || frame > id) return Status::InvalidParameter;
  return GetImage(self, name, static_cast<uint16_t>(id - frame + frame % frame_count), data, size);
}

}  // namespace

Result<Bytes> FindImage(Bytes image_set, uint16_t id) {
  ByteReader in{image_set};
  const auto header = TRY(in.Read<ImageSetHeader>());
  if (header.signature != ImageSetHeader::kSignature) return Status::VolumeCorrupted;
  for (uint32_t i = 0; i < header.count; ++i) {
    const auto entry = TRY(in.Read<ImageEntry>());
    if (entry.id == id) return Slice(image_set, entry.offset, entry.size);
  }
  return Status::NotFound;
}

Status InstallImageResources() {
  // Installed, so it must outlive this call.
  static ImageResourceProtocol protocol{{}, LoadSet, GetImage, UnloadSet, GetFrame};
  return InstallProtocol(&protocol);
}

}  // namespace board
