#include "netupdate/client/update_index.h"

#include <algorithm>

#include "platform/text.h"

namespace {

constexpr std::string_view kVersionTag = "<version>";
constexpr std::string_view kDateTag = "<release-date>";
constexpr std::string_view kPathTag = "<path>";
constexpr uint16_t kYearBias = 48;  // (year + 48) mod 256 = year - 2000.
constexpr uint16_t kYearMask = 0xFF;

std::string_view LineFrom(std::string_view text, size_t start) {
  const std::string_view rest = text.substr(start);
  return rest.substr(0, rest.find('\n'));
}

std::string_view SkipBlanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  return text;
}

// The digits at the start of the text.
std::optional<uint64_t> LeadingNumber(std::string_view text) {
  const size_t digits =
      std::ranges::find_if_not(text, [](char c) { return IsDigit(c); }) - text.begin();
  if (digits == 0) return {};
  return ParseUnsigned(Widen(text.substr(0, digits)));
}

std::optional<uint64_t> WholeNumber(std::string_view text) {
  const auto number = LeadingNumber(text);
  if (!number || std::ranges::any_of(text, [](char c) { return !IsDigit(c); })) return {};
  return number;
}

Parsed<IndexEntry> GetReleaseDate(std::string_view line, IndexEntry entry) {
  line = SkipBlanks(line);
  if (line.ends_with('\r')) line.remove_suffix(1);
  const size_t first = line.find('/');
  const size_t second = line.find('/', first == std::string_view::npos ? first : first + 1);
  if (second == std::string_view::npos) return Refuse("can't find <release-date>\n");
  const auto day = WholeNumber(line.substr(0, first));
  const auto month = WholeNumber(line.substr(first + 1, second - first - 1));
  const auto year = WholeNumber(line.substr(second + 1));
  if (!day || !month || !year || *day > UINT8_MAX || *month > UINT8_MAX || *year > UINT16_MAX)
    return Refuse("can't find <release-date>\n");
  entry.day = static_cast<uint8_t>(*day);
  entry.month = static_cast<uint8_t>(*month);
  entry.year = static_cast<uint16_t>((*year + kYearBias) & kYearMask);
  return entry;
}

}  // namespace

Parsed<IndexEntry> GetPath(std::string_view path_line, IndexEntry entry) {
  char separator = '\\';
  size_t start = path_line.find(separator);
  if (start == std::string_view::npos) start = path_line.find(separator = '/');
  if (start == std::string_view::npos) return Refuse("GetPath: can't find symbol\n");
  std::string_view path = path_line.substr(start);
  if (path.ends_with('\r')) path.remove_suffix(1);
  const size_t last = path.rfind(separator);
  const std::string_view name = path.substr(last + 1);
  if (name.empty()) return Refuse("GetPath: can't find symbol\n");
  entry.name = std::string{name};
  entry.folder = std::string{path.substr(0, last)};
  return entry;
}

UpdateIndex AnalyzeIdx(std::string_view text) {
  UpdateIndex index;
  size_t position = 0;
  while (index.entries.size() < kIdxRecordCount) {
    const size_t version_at = text.find(kVersionTag, position);
    if (version_at == std::string_view::npos) {
      index.stop_reason = "can't find <version>\n";
      break;
    }
    IndexEntry entry;
    const auto version = LeadingNumber(SkipBlanks(LineFrom(text, version_at + kVersionTag.size())));
    const size_t date_at = text.find(kDateTag, version_at);
    if (!version || date_at == std::string_view::npos) {
      index.stop_reason = "can't find <release-date>\n";
      break;
    }
    entry.version = *version;
    auto dated = GetReleaseDate(LineFrom(text, date_at + kDateTag.size()), std::move(entry));
    if (!dated) {
      index.stop_reason = dated.error();
      break;
    }
    const size_t path_at = text.find(kPathTag, date_at);
    if (path_at == std::string_view::npos) {
      index.stop_reason = "can't find <path>\n";
      break;
    }
    auto complete = GetPath(LineFrom(text, path_at + kPathTag.size()), *std::move(dated));
    if (!complete) {
      index.stop_reason = complete.error();
      break;
    }
    index.entries.push_back(*std::move(complete));
    position = path_at + kPathTag.size();
  }
  return index;
}

IndexEntry NewestEntry(const UpdateIndex& index) {
  // The first record is the summary, which a higher version takes over.
  IndexEntry newest{.version = kNoIndexVersion};
  if (!index.entries.empty()) newest = index.entries.front();
  for (const IndexEntry& entry : index.entries) {
    if (entry.version <= newest.version) continue;
    newest.version = entry.version;
    newest.name = entry.name;
    newest.folder = entry.folder;
  }
  return newest;
}
