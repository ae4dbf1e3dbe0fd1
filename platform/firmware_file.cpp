#include "platform/firmware_file.h"

#include "platform/protocol.h"

Result<PoolBuffer> ReadFirmwareSection(efi::FirmwareVolume2Protocol& volume, const Guid& file,
                                       efi::SectionType type, size_t instance) {
  void* data = nullptr;
  size_t size = 0;
  uint32_t authentication = 0;
  TRY(volume.ReadSection(&volume, &file, type, instance, &data, &size, &authentication));
  return PoolBuffer{data, size};
}

Result<PoolBuffer> ReadFirmwareSection(const Guid& file, efi::SectionType type, size_t instance) {
  for (const efi::Handle handle : LocateHandles<efi::FirmwareVolume2Protocol>()) {
    auto* volume = HandleProtocol<efi::FirmwareVolume2Protocol>(handle);
    if (!volume) continue;
    if (auto section = ReadFirmwareSection(*volume, file, type, instance)) return section;
  }
  return Status::NotFound;
}
