// The Boot#### and Driver#### variables, as far as the board's boot manager handles them.
#pragma once

#include "platform/base.h"
#include "platform/device_path.h"

namespace board {

struct LoadOption {
  static constexpr uint32_t kActive = 0x1;
  static constexpr uint32_t kHidden = 0x8;

  uint16_t number = 0;
  uint32_t attributes = kActive;
  String description;
  DevicePath path;
  ByteVector optional_data;

  bool IsHidden() const { return (attributes & kHidden) != 0; }
};

// One family of options with its order variable.
class LoadOptions {
 public:
  constexpr explicit LoadOptions(StringView prefix) : prefix_(prefix) {}

  // The well-formed options that the order names, in that order.
  std::vector<LoadOption> List() const;
  // Stores an active option under the lowest free number, last in the order.
  Result<uint16_t> Add(StringView description, const DevicePath& path) const;
  Status Remove(uint16_t number) const;
  // Removes every option of the list (as List gives it) that repeats one before it: the same
  // description, path and optional data, which nobody could tell apart. A boot manager keeps one
  // option for each. Returns the options that remain.
  std::vector<LoadOption> RemoveRepeats(std::vector<LoadOption> options) const;

 private:
  String NameOf(uint16_t number) const;
  Result<LoadOption> Read(uint16_t number) const;
  std::vector<uint16_t> Order() const;
  Status SetOrder(const std::vector<uint16_t>& order) const;

  StringView prefix_;
};

inline constexpr LoadOptions kBootOptions{u"Boot"};
inline constexpr LoadOptions kDriverOptions{u"Driver"};

}  // namespace board
