#include "tests/firmware/service.h"

namespace fake {
namespace {

constexpr Guid kVolumeName{"6B1E40C7-93D2-4F5A-8C07-3E9A51D6B284"};

Status ReadSection(efi::FirmwareVolume2Protocol*, const Guid* name, efi::SectionType type,
                   size_t instance, void** buffer, size_t* size, uint32_t* authentication) {
  TRY(Called("ReadSection"));
  for (const FirmwareVolume::Section& section : The().volume.sections) {
    if (section.file != *name || section.type != type || instance-- > 0) continue;
    *authentication = 0;
    if (*buffer) return CopyOut(section.data, size, *buffer);
    *size = section.data.size();
    return PoolOut(section.data, buffer);
  }
  return Status::NotFound;
}

// Tells of a file; its contents can be read only by section.
Status ReadFile(efi::FirmwareVolume2Protocol*, const Guid* name, void** buffer, size_t* size,
                efi::FileType* type, uint32_t* attributes, uint32_t* authentication) {
  TRY(Called("ReadFile"));
  const auto& sections = The().volume.sections;
  const auto section = std::ranges::find(sections, *name, &FirmwareVolume::Section::file);
  if (section == sections.end()) return Status::NotFound;
  *size = section->data.size();
  *type = section->type == efi::SectionType::Pe32 ? efi::FileType::Application
                                                  : efi::FileType::Freeform;
  *attributes = *authentication = 0;
  return buffer ? Status::Unsupported : Status::Success;
}

}  // namespace

void FirmwareVolume::Install() {
  protocol_ = {.ReadFile = ReadFile, .ReadSection = ReadSection};
  handle_ = The().handles.AddDevice(
      DevicePath{}.Append({efi::DevicePathKind::FirmwareVolume, AsBytes(kVolumeName)}));
  Must(InstallProtocol(handle_, &protocol_), "install");
}

void FirmwareVolume::Add(const Guid& file, efi::SectionType type, Bytes data) {
  sections.push_back({file, type, ToVector(data)});
}

Status FirmwareVolume::AddImage(Bytes image) {
  constexpr size_t kHeaderLengthOffset = 48;
  constexpr size_t kFileHeaderSize = 24;
  constexpr size_t kFileTypeOffset = 18;
  constexpr size_t kFileSizeOffset = 20;
  constexpr size_t kSectionHeaderSize = 4;
  constexpr uint32_t kSizeMask = 0xFFFFFF;

  size_t offset = TRY(ReadAt<uint16_t>(image, kHeaderLengthOffset));
  for (;;) {
    offset = AlignUp(offset, 8);
    const size_t size = ReadAt<uint32_t>(image, offset + kFileSizeOffset).value_or(0) & kSizeMask;
    if (size < kFileHeaderSize || size == kSizeMask) return Status::Success;  // Free space.
    const Bytes file = TRY(Slice(image, offset, size));
    offset += size;
    if (efi::FileType{file[kFileTypeOffset]} == efi::FileType::Pad) continue;

    for (size_t at = kFileHeaderSize; at < file.size();) {
      const uint32_t header = TRY(ReadAt<uint32_t>(file, at));
      const size_t length = header & kSizeMask;
      Add(*ReadAt<Guid>(file), efi::SectionType{static_cast<uint8_t>(header >> 24)},
          TRY(Slice(file, at + kSectionHeaderSize, length - kSectionHeaderSize)));
      at = AlignUp(at + length, 4);
    }
  }
}

}  // namespace fake
