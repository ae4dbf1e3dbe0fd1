// Builds default stores in the NVAR record format.
#pragma once

#include <string_view>

#include "platform/byte_writer.h"

namespace test::nvar {

inline constexpr uint8_t kAsciiName = 0x02;
inline constexpr uint8_t kGuidInRecord = 0x04;
inline constexpr uint8_t kDataOnly = 0x08;
inline constexpr uint8_t kExtended = 0x10;
inline constexpr uint8_t kValid = 0x80;
inline constexpr uint32_t kNoNext = 0xFFFFFF;
inline constexpr size_t kHeadSize = 10;

// `body` is everything behind the head.
inline ByteVector Record(uint8_t attributes, Bytes body, uint32_t next = kNoNext) {
  return ByteWriter{}
      .WriteBytes(ElementBytes(std::string_view{"NVAR"}))
      .Write(static_cast<uint16_t>(kHeadSize + body.size()))
      .Write(next | uint32_t{attributes} << 24)
      .WriteBytes(body)
      .Take();
}

inline ByteVector Variable(std::string_view name, const Guid& guid, const ByteVector& data,
                           uint32_t next = kNoNext) {
  return Record(kValid | kAsciiName | kGuidInRecord,
                ByteWriter{}.Write(guid).WriteAsciiString(name).WriteBytes(data).View(), next);
}

inline ByteVector Join(std::initializer_list<ByteVector> pieces) {
  ByteWriter image;
  for (const ByteVector& piece : pieces) image.WriteBytes(piece);
  return image.Take();
}

}  // namespace test::nvar
