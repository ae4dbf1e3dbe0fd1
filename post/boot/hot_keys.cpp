#include "post/boot/hot_keys.h"

#include <algorithm>
#include <vector>

#include "platform/byte_reader.h"
#include "platform/debug.h"
#include "platform/firmware.h"
#include "platform/format.h"
#include "post/boot/load_option.h"
#include "post/input/key_map.h"

namespace post {
namespace {

constexpr uint32_t kKeyOptionsSupported = 0x1;

// Read from the Key#### variables, for the wait at power-on; absent until they are read. They are
// read with the boot options, or by the first key that comes before those, whichever is first:
// a walk over every variable's name is long, and most power-ons see no key before the options.
std::optional<std::vector<KeyOption>> boot_option_hot_keys;

Status AddBootOptionHotKey(StringView name) {
  const KeyOption hot_key = TRY(ParseKeyOption(TRY(GetVariable(name, efi::kGlobalVariableGuid))));
  const ByteVector option =
      TRY(GetVariable(Format(u"Boot%04X", hot_key.boot_option), efi::kGlobalVariableGuid));
  uint32_t crc = 0;
  TRY(BootServices().CalculateCrc32(option.data(), option.size(), &crc));
  if (crc == 0 || crc != hot_key.boot_option_crc) return Status::CrcError;
  boot_option_hot_keys->push_back(hot_key);
  return Status::Success;
}

}  // namespace

void LoadBootOptionHotKeys() {
  constexpr StringView kName = u"BootOptionSupport";
  uint32_t attributes = 0;
  const ByteVector bytes = GetVariable(kName, efi::kGlobalVariableGuid, &attributes).value_or({});
  const Result<uint32_t> stored = ReadAt<uint32_t>(bytes);
  const uint32_t supported = stored.value_or(0) | kKeyOptionsSupported;
  // The platform may have said so already; the same bytes written again would change nothing.
  if (!stored || !std::ranges::equal(bytes, AsBytes(supported))) {
    ReportIfFailed(SetVariable(kName, efi::kGlobalVariableGuid,
                               stored ? attributes : kVariableVolatile, AsBytes(supported)),
                   "Key option support not stored");
  }
  boot_option_hot_keys.reset();
}

void ReadBootOptionHotKeys(std::span<const VariableName> variables) {
  boot_option_hot_keys.emplace();
  for (const VariableName& variable : variables) {
    // A key option that is damaged or no longer matches its boot option is left out.
    if (ParseOptionNumber(variable.name, u"Key")) (void)AddBootOptionHotKey(variable.name);
  }
}

std::optional<uint16_t> FindHotKeyOption(const KeyRecord& key) {
  if (!boot_option_hot_keys) ReadBootOptionHotKeys(ListVariables());
  for (const KeyOption& hot_key : *boot_option_hot_keys) {
    if (KeyMatches(key, hot_key.key)) return hot_key.boot_option;
  }
  return std::nullopt;
}

}  // namespace post
