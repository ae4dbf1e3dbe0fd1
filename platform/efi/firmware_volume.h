#pragma once

#include "platform/efi/system.h"

namespace efi {

enum class FileType : uint8_t {
  All = 0x00,
  Raw = 0x01,
  Freeform = 0x02,
  Driver = 0x07,
  Application = 0x09,
  VolumeImage = 0x0B,
  Pad = 0xF0,
};

enum class SectionType : uint8_t {
  All = 0x00,
  Compression = 0x01,
  GuidDefined = 0x02,
  Pe32 = 0x10,
  DxeDependency = 0x13,
  UserInterface = 0x15,
  VolumeImage = 0x17,
  FreeformSubtypeGuid = 0x18,
  Raw = 0x19,
};

struct FirmwareVolume2Protocol {
  static constexpr Guid kGuid{"220E73B6-6BDB-4413-8405-B974B108619A"};

  void* GetVolumeAttributes;
  void* SetVolumeAttributes;
  // With a null `buffer`, only tells of the file.
  Status (*ReadFile)(FirmwareVolume2Protocol*, const Guid* name, void** buffer, size_t* size,
                     FileType* type, uint32_t* attributes, uint32_t* authentication);
  Status (*ReadSection)(FirmwareVolume2Protocol*, const Guid* name, SectionType, size_t instance,
                        void** buffer, size_t* size, uint32_t* authentication);
  void* WriteFile;
  void* GetNextFile;
  uint32_t key_size;
  Handle parent_handle;
  void* GetInfo;
  void* SetInfo;
};
static_assert(sizeof(FirmwareVolume2Protocol) == 80);

struct DecompressProtocol {
  static constexpr Guid kGuid{"D8117CFE-94A6-11D4-9A3A-0090273FC14D"};

  Status (*GetInfo)(DecompressProtocol*, const void* source, uint32_t source_size,
                    uint32_t* destination_size, uint32_t* scratch_size);
  Status (*Decompress)(DecompressProtocol*, const void* source, uint32_t source_size,
                       void* destination, uint32_t destination_size, void* scratch,
                       uint32_t scratch_size);
};

// Installed under the definition GUID of the sections that it opens. The output is pool memory
// for the caller to free.
struct GuidedSectionExtractionProtocol {
  Status (*ExtractSection)(GuidedSectionExtractionProtocol*, const void* section, void** output,
                           size_t* output_size, uint32_t* authentication);
  void* GetInfo;
};

}  // namespace efi
