#include "frontend/tools/firmware_volume_reader.h"

#include <LzmaDec.h>

#include "platform/byte_reader.h"
#include "platform/protocol.h"

namespace frontend {
namespace {

using efi::FileType;
using efi::SectionType;

struct [[gnu::packed]] VolumeHeader {
  static constexpr uint32_t kSignature = 0x4856465F;  // "_FVH"

  uint8_t zero_vector[16];
  Guid file_system;
  uint64_t length;
  uint32_t signature;
  uint32_t attributes;
  uint16_t header_length;
  uint16_t checksum;
  uint16_t extended_header_offset;
  uint8_t reserved;
  uint8_t revision;
};
static_assert(sizeof(VolumeHeader) == 56);

struct [[gnu::packed]] VolumeExtendedHeader {
  Guid name;
  uint32_t size;
};
static_assert(sizeof(VolumeExtendedHeader) == 20);

struct [[gnu::packed]] FileHeader {
  static constexpr uint8_t kLargeFile = 0x01;
  static constexpr uint8_t kErased = 0xFF;

  Guid name;
  uint16_t checksum;
  FileType type;
  uint8_t attributes;
  uint8_t size[3];
  uint8_t state;
};
static_assert(sizeof(FileHeader) == 24);

struct [[gnu::packed]] SectionHeader {
  static constexpr uint32_t kExtendedSize = 0xFFFFFF;

  uint8_t size[3];
  SectionType type;
};
static_assert(sizeof(SectionHeader) == 4);

struct [[gnu::packed]] CompressionHeader {
  uint32_t uncompressed_length;
  uint8_t compression_type;
};
static_assert(sizeof(CompressionHeader) == 5);

struct [[gnu::packed]] GuidDefinedHeader {
  Guid definition;
  uint16_t data_offset;
  uint16_t attributes;
};
static_assert(sizeof(GuidDefinedHeader) == 20);

enum class Compression : uint8_t { None = 0, Standard = 1 };

constexpr size_t kVolumeStep = 4096;
constexpr size_t kFileAlignment = 8;
constexpr size_t kSectionAlignment = 4;
constexpr uint32_t kSectionsEnd = 0xFFFFFFFF;
constexpr size_t kLargeFileHeaderSize = sizeof(FileHeader) + sizeof(uint64_t);
// LZMA data: five bytes of properties, then the 64-bit decoded size.
constexpr size_t kLzmaHeaderSize = LZMA_PROPS_SIZE + sizeof(uint64_t);
constexpr size_t kLzmaMinimumSize = kLzmaHeaderSize + 1;
// More than any flash part holds: a larger decoded size is a damaged section.
constexpr uint64_t kMaxDecodedSize = uint64_t{256} << 20;

constexpr Status kCorrupted = Status::VolumeCorrupted;

uint32_t Size24(const uint8_t (&size)[3]) { return size[0] | size[1] << 8 | size[2] << 16; }

// Where the first file of a volume starts.
Result<size_t> FirstFileOffset(Bytes volume, const VolumeHeader& header) {
  if (header.extended_header_offset == 0) return AlignUp(size_t{header.header_length}, 8);
  const auto extended = ReadAt<VolumeExtendedHeader>(volume, header.extended_header_offset);
  if (!extended || extended->size < sizeof(VolumeExtendedHeader)) return kCorrupted;
  return AlignUp(size_t{header.extended_header_offset} + extended->size, 8);
}

// The file at `offset`, or none at the volume's free space.
Result<std::optional<FoundFile>> ReadFile(Bytes volume, size_t offset) {
  const auto header = ReadAt<FileHeader>(volume, offset);
  if (!header || header->state == FileHeader::kErased) return std::optional<FoundFile>{};
  uint64_t size = Size24(header->size);
  size_t header_size = sizeof(FileHeader);
  if (header->attributes & FileHeader::kLargeFile) {
    size = TRY(ReadAt<uint64_t>(volume, offset + sizeof(FileHeader)));
    header_size = kLargeFileHeaderSize;
  }
  if (size < header_size || size > volume.size() - offset) return kCorrupted;
  return std::optional{FoundFile{volume.subspan(offset, size), header_size, header->type}};
}

void* LzmaAllocate(void*, size_t size) { return AllocatePoolData(size); }
void LzmaFree(void*, void* address) { FreePoolData(address); }

}  // namespace

Result<FoundFile> FirmwareVolumeReader::FindFfsFile(Bytes image, const Guid& name) {
  return FindInImage(image, name, 0);
}

Result<FoundFile> FirmwareVolumeReader::FindInImage(Bytes image, const Guid& name, unsigned depth) {
  if (depth > kMaxDepth) return kCorrupted;
  size_t offset = 0;
  while (offset < image.size()) {
    const Bytes candidate = image.subspan(offset);
    const auto header = ReadAt<VolumeHeader>(candidate);
    if (!header || header->signature != VolumeHeader::kSignature) {
      // On to the image's next 4 KB boundary, also after a volume of another length.
      offset = AlignUp(offset + 1, kVolumeStep);
      continue;
    }
    if (header->length < header->header_length || header->length > candidate.size() ||
        header->header_length < sizeof(VolumeHeader)) {
      return kCorrupted;
    }
    const auto found = FindInVolume(candidate.first(header->length), name, depth);
    if (found || found.error() != Status::NotFound) return found;
    offset += header->length;
  }
  return Status::NotFound;
}

Result<FoundFile> FirmwareVolumeReader::FindInVolume(Bytes volume, const Guid& name,
                                                     unsigned depth) {
  const auto header = TRY(ReadAt<VolumeHeader>(volume));
  size_t offset = TRY(FirstFileOffset(volume, header));
  while (offset < volume.size()) {
    const std::optional<FoundFile> file = TRY(ReadFile(volume, offset));
    if (!file) break;
    if (TRY(ReadAt<Guid>(file->whole)) == name) return *file;
    if (file->type == FileType::VolumeImage) {
      const auto found = FindInVolumeImage(*file, name, depth);
      if (found || found.error() != Status::NotFound) return found;
    }
    offset += AlignUp(file->whole.size(), kFileAlignment);
  }
  return Status::NotFound;
}

Result<FoundFile> FirmwareVolumeReader::FindInVolumeImage(const FoundFile& file, const Guid& name,
                                                          unsigned depth) {
  const FoundSection section = TRY(FindSection(file.Data(), SectionType::VolumeImage, depth + 1));
  return FindInImage(section.Data(), name, depth + 1);
}

Result<FoundSection> FirmwareVolumeReader::FindFfsFileSection(Bytes image, const Guid& file,
                                                              SectionType type) {
  const FoundFile found = TRY(FindFfsFile(image, file));
  if (found.type == FileType::Raw || found.type == FileType::Pad) return Status::NotFound;
  return FindSection(found.Data(), type, 0);
}

Result<FoundSection> FirmwareVolumeReader::FindSection(Bytes sections, SectionType type) {
  return FindSection(sections, type, 0);
}

Result<FoundSection> FirmwareVolumeReader::FindSection(Bytes sections, SectionType type,
                                                       unsigned depth) {
  if (depth > kMaxDepth) return kCorrupted;
  size_t offset = 0;
  while (sections.size() - offset >= sizeof(SectionHeader)) {
    if (TRY(ReadAt<uint32_t>(sections, offset)) == kSectionsEnd) break;
    const auto header = TRY(ReadAt<SectionHeader>(sections, offset));
    uint64_t size = Size24(header.size);
    size_t header_size = sizeof(SectionHeader);
    if (size == SectionHeader::kExtendedSize) {
      size = TRY(ReadAt<uint32_t>(sections, offset + sizeof(SectionHeader)));
      header_size += sizeof(uint32_t);
    }
    if (size < header_size || size > sections.size() - offset) return kCorrupted;
    const Bytes section = sections.subspan(offset, size);
    if (header.type == type) return FoundSection{section, header_size};

    Result<FoundSection> found = Status::NotFound;
    if (header.type == SectionType::GuidDefined) {
      found = SearchGuidDefined(section, header_size, type, depth);
    } else if (header.type == SectionType::Compression) {
      found = Extract(section, header_size, type, depth);
    }
    if (found) return found;
    offset += std::min<uint64_t>(AlignUp(size, kSectionAlignment), sections.size() - offset);
  }
  return Status::NotFound;
}

Result<FoundSection> FirmwareVolumeReader::ExtractSection(Bytes section, SectionType type) {
  const auto header = TRY(ReadAt<SectionHeader>(section));
  if (Size24(header.size) == SectionHeader::kExtendedSize)
    return Extract(section, sizeof(SectionHeader) + sizeof(uint32_t), type, 0);
  return Extract(section, sizeof(SectionHeader), type, 0);
}

Result<FoundSection> FirmwareVolumeReader::Extract(Bytes section, size_t header_size,
                                                   SectionType type, unsigned depth) {
  ByteReader in{section};
  TRY(in.Skip(header_size));
  const auto compression = TRY(in.Read<CompressionHeader>());
  const Bytes data = in.Rest();
  switch (Compression{compression.compression_type}) {
    case Compression::None: return FindSection(data, type, depth + 1);
    case Compression::Standard:
      if (!decoders_.standard) return Status::NotFound;
      return SearchOutput(TRY(decoders_.standard(data)), type, depth);
  }
  return SearchOutput(TRY(DecodeLzma(data)), type, depth);
}

Result<PoolBuffer> FirmwareVolumeReader::DecodeLzma(Bytes data) {
  if (data.size() < kLzmaMinimumSize) return Status::InvalidParameter;
  const uint64_t decoded_size = TRY(ReadAt<uint64_t>(data, LZMA_PROPS_SIZE));
  if (decoded_size == 0 || decoded_size > kMaxDecodedSize) return kCorrupted;
  PoolBuffer output = TRY(PoolBuffer::Allocate(decoded_size));
  SizeT output_size = output.size();
  SizeT input_size = data.size() - kLzmaHeaderSize;
  ISzAlloc allocator{LzmaAllocate, LzmaFree};
  ELzmaStatus status{};
  const SRes result =
      LzmaDecode(output.data(), &output_size, data.data() + kLzmaHeaderSize, &input_size,
                 data.data(), LZMA_PROPS_SIZE, LZMA_FINISH_END, &status, &allocator);
  if (result != SZ_OK || output_size != output.size()) return kCorrupted;
  return output;
}

Result<FoundSection> FirmwareVolumeReader::SearchGuidDefined(Bytes section, size_t header_size,
                                                             SectionType type, unsigned depth) {
  const auto header = TRY(ReadAt<GuidDefinedHeader>(section, header_size));
  if (!decoders_.guid_defined) return Status::NotFound;
  auto output = decoders_.guid_defined(header.definition, section);
  if (!output) return Status::NotFound;
  return SearchOutput(*std::move(output), type, depth);
}

Result<FoundSection> FirmwareVolumeReader::SearchOutput(PoolBuffer output, SectionType type,
                                                        unsigned depth) {
  outputs_.push_back(std::move(output));
  return FindSection(outputs_.back().View(), type, depth + 1);
}

FirmwareVolumeReader::Decoders FirmwareDecoders() {
  return {
      .guid_defined = [](const Guid& definition, Bytes section) -> Result<PoolBuffer> {
        auto* protocol =
            static_cast<efi::GuidedSectionExtractionProtocol*>(LocateProtocol(definition));
        if (!protocol) return Status::NotFound;
        void* output = nullptr;
        size_t size = 0;
        uint32_t authentication = 0;
        TRY(protocol->ExtractSection(protocol, section.data(), &output, &size, &authentication));
        return PoolBuffer{output, size};
      },
      .standard = [](Bytes compressed) -> Result<PoolBuffer> {
        auto* protocol = LocateProtocol<efi::DecompressProtocol>();
        if (!protocol) return Status::NotFound;
        if (compressed.size() > UINT32_MAX) return kCorrupted;
        const auto size = static_cast<uint32_t>(compressed.size());
        uint32_t output_size = 0;
        uint32_t scratch_size = 0;
        TRY(protocol->GetInfo(protocol, compressed.data(), size, &output_size, &scratch_size));
        if (output_size == 0 || output_size > kMaxDecodedSize) return kCorrupted;
        PoolBuffer output = TRY(PoolBuffer::Allocate(output_size));
        const PoolBuffer scratch = TRY(PoolBuffer::Allocate(scratch_size));
        TRY(protocol->Decompress(protocol, compressed.data(), size, output.data(), output_size,
                                 scratch.data(), scratch_size));
        return output;
      },
  };
}

}  // namespace frontend
