#include "post/boot/load_option.h"

#include "platform/byte_reader.h"
#include "platform/efi/console.h"
#include "platform/text.h"

namespace post {
namespace {

constexpr size_t kNumberDigits = 4;

struct [[gnu::packed]] LoadOptionHead {
  uint32_t attributes;
  uint16_t path_list_size;
};
static_assert(sizeof(LoadOptionHead) == 6);

struct [[gnu::packed]] KeyOptionHead {
  static constexpr uint32_t kFirstModifier = 1 << 8;
  static constexpr int kKeyCountShift = 30;

  uint32_t key_data;
  uint32_t boot_option_crc;
  uint16_t boot_option;
};
static_assert(sizeof(KeyOptionHead) == 10);

// In the order of their bits in the key data.
constexpr uint32_t kModifiers[] = {shift::kShift, shift::kControl, shift::kAlt,
                                   shift::kLogo,  shift::kMenu,    shift::kSystemRequest};

}  // namespace

std::optional<uint16_t> ParseOptionNumber(StringView name, StringView prefix) {
  if (name.size() != prefix.size() + kNumberDigits ||
      !EqualsIgnoreCase(name.substr(0, prefix.size()), prefix)) {
    return std::nullopt;
  }
  return ParseUnsigned(name.substr(prefix.size()), 16);
}

Result<engine::BootOptionRecord> ParseLoadOption(uint16_t number, Bytes value) {
  ByteReader in{value};
  const auto head = TRY(in.Read<LoadOptionHead>());
  engine::BootOptionRecord option;
  option.option_number = number;
  option.attributes = head.attributes;
  option.name = TRY(in.ReadUcs2String());
  const Bytes path_list = TRY(in.Take(head.path_list_size));
  option.device_path = TRY(DevicePath::From(path_list));
  option.further_paths = ToVector(path_list.subspan(option.device_path.View().size()));
  option.optional_data = ToVector(in.Rest());
  return option;
}

Result<KeyOption> ParseKeyOption(Bytes value) {
  ByteReader in{value};
  const auto head = TRY(in.Read<KeyOptionHead>());
  KeyCombination merged{.shift_state = shift::kValid};
  for (size_t i = 0; i < std::size(kModifiers); ++i) {
    if (head.key_data & KeyOptionHead::kFirstModifier << i) merged.shift_state |= kModifiers[i];
  }
  for (uint32_t i = 0; i < head.key_data >> KeyOptionHead::kKeyCountShift; ++i) {
    const auto key = TRY(in.Read<efi::InputKey>());
    merged.scan_code = static_cast<ScanCode>(std::to_underlying(merged.scan_code) |
                                             std::to_underlying(key.scan_code));
    merged.character |= key.character;
  }
  return KeyOption{merged, head.boot_option, head.boot_option_crc};
}

}  // namespace post
