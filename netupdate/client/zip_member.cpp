#include "netupdate/client/zip_member.h"

#include <zlib.h>

#include <algorithm>

#include "platform/byte_reader.h"
#include "platform/text.h"

namespace {

struct [[gnu::packed]] ZipLocalHeader {
  uint32_t signature;
  uint16_t version_needed;
  uint16_t flags;
  uint16_t method;
  uint16_t modification_time;
  uint16_t modification_date;
  uint32_t crc32;
  uint32_t compressed_size;
  uint32_t uncompressed_size;
  uint16_t name_length;
  uint16_t extra_length;
};
static_assert(sizeof(ZipLocalHeader) == 30);

constexpr uint32_t kLocalHeaderSignature = 0x04034B50;
constexpr uint16_t kMethodDeflate = 8;
constexpr int kRawDeflateWindowBits = -15;

bool IsPlainName(std::string_view name) {
  return !name.empty() && name.find("..") == std::string_view::npos &&
         std::ranges::all_of(
             name, [](char c) { return IsPrintableAscii(c) && c != '\\' && c != '/' && c != ':'; });
}

}  // namespace

Parsed<ZipMember> ParseZipLocalHeader(Bytes zip) {
  ByteReader in{zip};
  const auto header = in.Read<ZipLocalHeader>();
  if (!header) return Refuse("Unzip: file too short\n");
  if (header->signature != kLocalHeaderSignature) return Refuse("Unzip: not a ZIP file\n");
  if (header->method != kMethodDeflate) return Refuse("Unzip: method not supported\n");
  const auto name = in.Take(header->name_length);
  const auto extra = in.Take(header->extra_length);
  const auto data = in.Take(header->compressed_size);
  if (!name || !extra || !data) return Refuse("Unzip: member runs past the file\n");
  if (header->uncompressed_size == 0) return Refuse("Unzip: member is empty\n");
  return ZipMember{.name = {reinterpret_cast<const char*>(name->data()), name->size()},
                   .crc32 = header->crc32,
                   .compressed = *data,
                   .uncompressed_size = header->uncompressed_size};
}

Parsed<uint32_t> InflateZipMember(const ZipMember& member, MutableBytes output) {
  if (output.size() != member.uncompressed_size) return Refuse("Unzip: output size wrong\n");
  z_stream stream{};
  if (inflateInit2(&stream, kRawDeflateWindowBits) != Z_OK) return Refuse("Unzip: no memory\n");
  stream.next_in = const_cast<Bytef*>(member.compressed.data());
  stream.avail_in = static_cast<uInt>(member.compressed.size());
  stream.next_out = output.data();
  stream.avail_out = static_cast<uInt>(output.size());
  const int result = inflate(&stream, Z_FINISH);
  const size_t produced = stream.total_out;
  inflateEnd(&stream);
  if (result != Z_STREAM_END || produced != output.size()) return Refuse("Unzip: inflate fail\n");
  return static_cast<uint32_t>(crc32(0, output.data(), static_cast<uInt>(output.size())));
}

String DownloadFileName(std::string_view member_name) {
  const bool image = member_name.find(".cap") != std::string_view::npos ||
                     member_name.find(".CAP") != std::string_view::npos;
  if (!image || !IsPlainName(member_name) || member_name.size() + 1 > kDownloadFileNameLimit)
    return String{kDefaultDownloadFileName};
  return u"\\" + Widen(member_name);
}
