#include "board/boot/load_options.h"

#include <algorithm>

#include "platform/byte_reader.h"
#include "platform/byte_writer.h"
#include "platform/debug.h"
#include "platform/format.h"
#include "platform/variable.h"

namespace board {

using efi::kGlobalVariableGuid;

std::vector<LoadOption> LoadOptions::List() const {
  std::vector<LoadOption> options;
  for (const uint16_t number : Order())
    if (auto option = Read(number)) options.push_back(*std::move(option));
  return options;
}

Result<uint16_t> LoadOptions::Add(StringView description, const DevicePath& path) const {
  uint16_t number = 0;
  while (GetVariable(NameOf(number), kGlobalVariableGuid)) ++number;

  ByteWriter value;
  value.Write(LoadOption::kActive)
      .Write(static_cast<uint16_t>(path.View().size()))
      .WriteUcs2String(description)
      .WriteBytes(path.View());
  TRY(SetVariable(NameOf(number), kGlobalVariableGuid, kVariableStored, value.View()));

  auto order = Order();
  std::erase(order, number);
  order.push_back(number);
  TRY(SetOrder(order));
  return number;
}

Status LoadOptions::Remove(uint16_t number) const {
  auto order = Order();
  if (std::erase(order, number) != 0) TRY(SetOrder(order));
  return DeleteVariable(NameOf(number), kGlobalVariableGuid);
}

std::vector<LoadOption> LoadOptions::RemoveRepeats(std::vector<LoadOption> options) const {
  std::vector<LoadOption> kept;
  for (LoadOption& option : options) {
    const bool repeats = std::ranges::any_of(kept, [&](const LoadOption& earlier) {
      return earlier.description == option.description && earlier.path == option.path &&
             earlier.optional_data == option.optional_data;
    });
    if (repeats) {
      const Status removed = Remove(option.number);
      if (Succeeded(removed)) continue;
      // Still stored, so still one of the options.
      ReportIfFailed(removed, "board: a repeated boot option stays");
    }
    kept.push_back(std::move(option));
  }
  return kept;
}

String LoadOptions::NameOf(uint16_t number) const { return Format(u"%s%04X", prefix_, number); }

Result<LoadOption> LoadOptions::Read(uint16_t number) const {
  const ByteVector value = TRY(GetVariable(NameOf(number), kGlobalVariableGuid));
  ByteReader in{value};
  const auto attributes = TRY(in.Read<uint32_t>());
  const auto path_size = TRY(in.Read<uint16_t>());
  String description = TRY(in.ReadUcs2String());
  DevicePath path = TRY(DevicePath::From(TRY(in.Take(path_size))));
  return LoadOption{number, attributes, std::move(description), std::move(path),
                    ToVector(in.Rest())};
}

std::vector<uint16_t> LoadOptions::Order() const {
  return ReadArray<uint16_t>(
      GetVariable(Format(u"%sOrder", prefix_), kGlobalVariableGuid).value_or({}));
}

Status LoadOptions::SetOrder(const std::vector<uint16_t>& order) const {
  return SetVariable(Format(u"%sOrder", prefix_), kGlobalVariableGuid, kVariableStored,
                     ElementBytes(order));
}

}  // namespace board
