// Bytes that the client's peers send, built the way a test reads them.
#pragma once

#include <string_view>

#include "platform/byte_writer.h"

namespace test_net {

inline ByteVector Text(std::string_view text) { return {text.begin(), text.end()}; }

// A DNS answer to `query` carrying `records` after the echoed question.
inline ByteVector DnsAnswer(Bytes query, Bytes records, uint16_t answer_count,
                            uint8_t flags_high = 0x81, uint8_t flags_low = 0x80) {
  ByteVector answer = ToVector(query);
  answer[2] = flags_high;
  answer[3] = flags_low;
  answer[6] = static_cast<uint8_t>(answer_count >> 8);
  answer[7] = static_cast<uint8_t>(answer_count);
  answer.insert(answer.end(), records.begin(), records.end());
  return answer;
}

// A resource record whose owner is a pointer to the question's name.
inline ByteVector DnsRecord(uint16_t type, uint16_t klass, Bytes data) {
  ByteWriter out;
  out.Write(uint8_t{0xC0})
      .Write(uint8_t{12})
      .WriteBigEndian(type)
      .WriteBigEndian(klass)
      .WriteBigEndian(uint32_t{300})
      .WriteBigEndian(static_cast<uint16_t>(data.size()))
      .WriteBytes(data);
  return out.Take();
}

// Raw DEFLATE of stored blocks, which any inflater reads.
inline ByteVector StoredDeflate(Bytes data) {
  ByteWriter out;
  size_t offset = 0;
  do {
    const size_t size = std::min<size_t>(data.size() - offset, 0xFFFF);
    const bool last = offset + size == data.size();
    out.Write(uint8_t{last ? uint8_t{1} : uint8_t{0}})
        .Write(static_cast<uint16_t>(size))
        .Write(static_cast<uint16_t>(~size))
        .WriteBytes(data.subspan(offset, size));
    offset += size;
  } while (offset < data.size());
  return out.Take();
}

struct ZipFields {
  uint32_t signature = 0x04034B50;
  uint16_t method = 8;
  std::optional<uint32_t> crc;
  std::optional<uint32_t> compressed_size;
  std::optional<uint32_t> uncompressed_size;
};

uint32_t Crc32(Bytes data);

inline ByteVector ZipFile(std::string_view name, Bytes content, ZipFields fields = {}) {
  const ByteVector deflated = StoredDeflate(content);
  ByteWriter out;
  out.Write(fields.signature)
      .Write(uint16_t{20})
      .Write(uint16_t{0})
      .Write(fields.method)
      .Write(uint32_t{0})
      .Write(fields.crc.value_or(Crc32(content)))
      .Write(fields.compressed_size.value_or(static_cast<uint32_t>(deflated.size())))
      .Write(fields.uncompressed_size.value_or(static_cast<uint32_t>(content.size())))
      .Write(static_cast<uint16_t>(name.size()))
      .Write(uint16_t{4})
      .WriteBytes(ElementBytes(name))
      .Write(uint32_t{0xCAFE})
      .WriteBytes(deflated)
      .Write(uint32_t{0x02014B50});  // A central directory would follow.
  return out.Take();
}

}  // namespace test_net
