// Builds firmware volumes, their files and sections, as a BIOS image lays them out.
#pragma once

#include <initializer_list>
#include <string_view>

#include "platform/byte_writer.h"
#include "platform/efi/firmware_volume.h"

namespace test::volume {

inline constexpr size_t kHeaderSize = 72;
inline constexpr Guid kExtensionName{"C3A0E4D2-17B9-4F58-A6E1-8D2B5C7F0A94"};
inline constexpr Guid kFileSystem{"8C8CE578-8A3D-4F1C-9935-896185C32DD3"};

inline ByteVector Section(efi::SectionType type, Bytes data) {
  const auto size = static_cast<uint32_t>(4 + data.size());
  return ByteWriter{}
      .Write(size | uint32_t{std::to_underlying(type)} << 24)
      .WriteBytes(data)
      .Take();
}

// The pieces one after the other, each starting on `alignment`, the gaps filled with `filler`.
inline ByteVector Join(std::initializer_list<ByteVector> pieces, size_t alignment, uint8_t filler) {
  ByteWriter out;
  for (const ByteVector& piece : pieces)
    out.Fill(-out.Size() % alignment, filler).WriteBytes(piece);
  return out.Take();
}

// A compression section that stores its sections as they are.
inline ByteVector StoredSection(Bytes inner) {
  return Section(
      efi::SectionType::Compression,
      ByteWriter{}.Write(uint32_t(inner.size())).Write(uint8_t{0}).WriteBytes(inner).Take());
}

inline ByteVector File(const Guid& name, efi::FileType type,
                       std::initializer_list<ByteVector> sections, bool large = false) {
  const ByteVector body = Join(sections, 4, 0);
  const size_t header = large ? 32 : 24;
  const uint32_t size = large ? 0xFFFFFF : uint32_t(header + body.size());
  ByteWriter out;
  out.Write(name).Write(uint16_t{0}).Write(type).Write(uint8_t(large ? 1 : 0));
  out.Write(uint8_t(size))
      .Write(uint8_t(size >> 8))
      .Write(uint8_t(size >> 16))
      .Write(uint8_t{0xF8});
  if (large) out.Write(uint64_t{header + body.size()});
  return out.WriteBytes(body).Take();
}

// A volume of these files; with `extended_offset`, an extended header sits at that offset.
inline ByteVector Volume(std::initializer_list<ByteVector> files, uint16_t extended_offset = 0) {
  const ByteVector extension = ByteWriter{}.Write(kExtensionName).Write(uint32_t{20}).Take();
  ByteVector body = Join(files, 8, 0xFF);
  if (extended_offset) body.insert(body.begin(), extension.begin(), extension.end());
  const size_t length = AlignUp(kHeaderSize + AlignUp(body.size(), 8) + 8, 8);
  ByteWriter out;
  out.Fill(16).Write(kFileSystem).Write(uint64_t{length});
  out.WriteBytes(ElementBytes(std::string_view{"_FVH"}))
      .Write(uint32_t{0x4FEFF})
      .Write(uint16_t{kHeaderSize})
      .Write(uint16_t{0});
  out.Write(extended_offset).Write(uint8_t{0}).Write(uint8_t{2}).Fill(kHeaderSize - 56);
  out.WriteBytes(body);
  ByteVector image = out.Take();
  // The extension sits right after the header, so files start 24 bytes later.
  if (extended_offset) image.insert(image.begin() + kHeaderSize + 20, 4, 0xFF);
  image.resize(length, 0xFF);
  return image;
}

}  // namespace test::volume
