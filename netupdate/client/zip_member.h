// The first member of a downloaded ZIP file: its local header, its data and the name under which
// it may be stored.
#pragma once

#include "netupdate/client/parsed.h"

struct ZipMember {
  std::string_view name;
  uint32_t crc32 = 0;
  Bytes compressed;
  uint32_t uncompressed_size = 0;
};

// Only a deflated member whose header and data lie inside the file.
Parsed<ZipMember> ParseZipLocalHeader(Bytes zip);

// Inflates the member into `output`, which must be exactly its uncompressed size; gives the CRC-32
// of what came out, for the caller to compare with the member's.
Parsed<uint32_t> InflateZipMember(const ZipMember& member, MutableBytes output);

inline constexpr StringView kDefaultDownloadFileName = u"\\Download.zip";
inline constexpr size_t kDownloadFileNameLimit = 15;

// A plain name of an image file in the root folder; the default for anything else.
String DownloadFileName(std::string_view member_name);
