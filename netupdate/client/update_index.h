// The board's update index: records of a version, a release date and the image's place on the
// server.
#pragma once

#include "netupdate/client/parsed.h"
#include "platform/protocols/net_update.h"

// Offered by no index, so that an index without records never offers an update.
inline constexpr uint64_t kNoIndexVersion = 315;

struct IndexEntry {
  uint64_t version = 0;
  uint16_t year = 0;  // Year - 2000, in eight bits.
  uint8_t month = 0;
  uint8_t day = 0;
  std::string name;    // The image's file name.
  std::string folder;  // Beginning with its separator.
};

struct UpdateIndex {
  std::vector<IndexEntry> entries;  // Only complete records, at most kIdxRecordCount.
  std::string_view stop_reason;     // Why the walk ended before the end of the text, if it did.
};

UpdateIndex AnalyzeIdx(std::string_view text);

// The entry with the highest version; its version is kNoIndexVersion when none is higher.
IndexEntry NewestEntry(const UpdateIndex& index);

// `path` is the text of a path line after its tag.
Parsed<IndexEntry> GetPath(std::string_view path_line, IndexEntry entry);
