// Finds a firmware file, and a section of it, in a BIOS image held as bytes: the image's firmware
// volumes, nested volumes and compressed or GUID-defined sections. The image is only read; what a
// decoder produces is kept by the reader for as long as it lives.
#pragma once

#include <functional>

#include "platform/efi/firmware_volume.h"
#include "platform/pool.h"

namespace frontend {

// A section with its header.
struct FoundSection {
  Bytes whole;
  size_t header_size = 0;

  Bytes Data() const { return whole.subspan(header_size); }
};

// A firmware file with its header.
struct FoundFile {
  Bytes whole;
  size_t header_size = 0;
  efi::FileType type{};

  Bytes Data() const { return whole.subspan(header_size); }
};

class FirmwareVolumeReader {
 public:
  // The firmware's decoders, which a reader over plain bytes goes without. A missing or failing
  // GUID-defined decoder makes the walk step over its section.
  struct Decoders {
    std::function<Result<PoolBuffer>(const Guid& definition, Bytes section)> guid_defined;
    std::function<Result<PoolBuffer>(Bytes compressed)> standard;
  };

  // Nested volumes and encapsulations deeper than this are taken for a damaged image.
  static constexpr unsigned kMaxDepth = 8;

  explicit FirmwareVolumeReader(Decoders decoders = {}) : decoders_(std::move(decoders)) {}

  // Status::NotFound when no volume has the file; a damaged volume or file is
  // Status::VolumeCorrupted.
  Result<FoundFile> FindFfsFile(Bytes image, const Guid& name);

  // The first section of that type in the named file of the image.
  Result<FoundSection> FindFfsFileSection(Bytes image, const Guid& file, efi::SectionType type);

  // The first section of that type in a run of sections, opening encapsulations on the way.
  Result<FoundSection> FindSection(Bytes sections, efi::SectionType type);

  // Decodes a compression section and looks in what it holds.
  Result<FoundSection> ExtractSection(Bytes section, efi::SectionType type);

 private:
  Result<FoundFile> FindInImage(Bytes image, const Guid& name, unsigned depth);
  Result<FoundFile> FindInVolume(Bytes volume, const Guid& name, unsigned depth);
  Result<FoundFile> FindInVolumeImage(const FoundFile& file, const Guid& name, unsigned depth);
  Result<FoundSection> FindSection(Bytes sections, efi::SectionType type, unsigned depth);
  Result<FoundSection> Extract(Bytes section, size_t header_size, efi::SectionType type,
                               unsigned depth);
  Result<PoolBuffer> DecodeLzma(Bytes data);
  Result<FoundSection> SearchGuidDefined(Bytes section, size_t header_size, efi::SectionType type,
                                         unsigned depth);
  Result<FoundSection> SearchOutput(PoolBuffer output, efi::SectionType type, unsigned depth);

  Decoders decoders_;
  std::vector<PoolBuffer> outputs_;
};

// The firmware's Decompress protocol and GUID-defined extraction protocols.
FirmwareVolumeReader::Decoders FirmwareDecoders();

}  // namespace frontend
