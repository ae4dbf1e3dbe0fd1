#include "engine/support/variable_config_access.h"

#include <algorithm>

#include "engine/strings/hii_protocols.h"
#include "engine/variables/config_string.h"
#include "platform/device_path.h"
#include "platform/pool.h"
#include "platform/text.h"
#include "platform/variable.h"

namespace engine {
namespace {

constexpr size_t kLongestName = 80;
constexpr size_t kLargestVarStore = 0xFFFF;

struct ConfigHeader {
  Guid guid;
  String name;
  ByteVector path;
  StringView rest;  // empty, or from the "&" behind the header on
};

// Takes `label` and the hexadecimal digits behind it off the text, as units of type T.
template <class T>
Result<std::vector<T>> TakeField(StringView& text, StringView label) {
  constexpr size_t kDigits = 2 * sizeof(T);
  if (!text.starts_with(label)) return Status::InvalidParameter;
  text.remove_prefix(label.size());
  std::vector<T> units;
  for (; !text.empty() && text.front() != u'&'; text.remove_prefix(kDigits)) {
    const auto unit = ParseUnsigned(text.substr(0, kDigits), 16);
    if (!unit || text.size() < kDigits) return Status::InvalidParameter;
    units.push_back(static_cast<T>(*unit));
  }
  return units;
}

// Leaves `progress` where the reading ended.
Result<ConfigHeader> ParseHeader(const char16_t* configuration, const char16_t*& progress) {
  progress = configuration;
  if (!configuration) return Status::InvalidParameter;
  StringView text = configuration;
  const ScopeExit note_progress{[&] { progress = text.data(); }};

  const ByteVector guid = TRY(TakeField<uint8_t>(text, u"GUID="));
  const auto name = TRY(TakeField<char16_t>(text, u"&NAME="));
  if (guid.size() != sizeof(Guid) || name.size() > kLongestName) return Status::InvalidParameter;
  ByteVector path = TRY(TakeField<uint8_t>(text, u"&PATH="));
  return ConfigHeader{*ReadAt<Guid>(guid), {name.begin(), name.end()}, std::move(path), text};
}

}  // namespace

Status VariableExtractConfig(efi::HiiConfigAccessProtocol*, const char16_t* request,
                             const char16_t** progress, char16_t** results) {
  if (!progress || !results) return Status::InvalidParameter;
  const ConfigHeader header = TRY(ParseHeader(request, *progress));
  if (!header.rest.empty() && !header.rest.starts_with(u"&OFFSET=")) {
    return Status::InvalidParameter;
  }
  auto* routing = TRY(LocateHiiProtocols()).config_routing;
  const ByteVector value = TRY(GetVariable(header.name, header.guid));

  String ranged = request;
  if (header.rest.empty()) AppendOffsetWidth(ranged, 0, value.size());
  const char16_t* reached = nullptr;
  TRY(routing->BlockToConfig(routing, ranged.c_str(), value.data(), value.size(), results,
                             &reached));
  *progress = header.rest.data() + header.rest.size();
  return Status::Success;
}

Status VariableRouteConfig(efi::HiiConfigAccessProtocol*, const char16_t* configuration,
                           const char16_t** progress) {
  if (!progress) return Status::InvalidParameter;
  const ConfigHeader header = TRY(ParseHeader(configuration, *progress));
  const auto path = DevicePath::From(header.path);
  if (!path || !LocateDevicePath(efi::DevicePathProtocol::kGuid, *path)) return Status::NotFound;

  uint32_t attributes = 0;
  ByteVector value = GetVariable(header.name, header.guid, &attributes).value_or({});
  if (value.empty()) attributes = kVariableStoredBootOnly;
  for (const ConfigBlock& block : TRY(ParseConfigBlocks(header.rest, kLargestVarStore))) {
    value.resize(std::max(value.size(), block.offset + block.value.size()));
    std::ranges::copy(block.value, value.begin() + block.offset);
  }
  *progress = header.rest.data() + header.rest.size();
  return SetVariable(header.name, header.guid, attributes, value);
}

}  // namespace engine
