#include "board/setup/factory_variables.h"

#include "board/guids.h"
#include "platform/byte_reader.h"
#include "platform/firmware_file.h"
#include "platform/variable.h"

namespace board {
namespace {

// One entry of the table that the forms compiler writes.
struct FactoryVariable {
  Guid vendor;
  String name;
  uint32_t attributes;
  Bytes value;
};

Result<FactoryVariable> ReadEntry(ByteReader& in) {
  return FactoryVariable{TRY(in.Read<Guid>()), TRY(in.ReadUcs2String()), TRY(in.Read<uint32_t>()),
                         TRY(in.Take(TRY(in.Read<uint32_t>())))};
}

Status Create(const FactoryVariable& variable) {
  uint32_t attributes = 0;
  if (const auto stored = GetVariable(variable.name, variable.vendor, &attributes)) {
    const bool has_any_size = variable.name == u"PlatformLang";
    const bool is_sound = has_any_size || stored->size() == variable.value.size();
    if (is_sound && attributes == variable.attributes) return Status::Success;
    TRY(DeleteVariable(variable.name, variable.vendor));
  }
  return SetVariable(variable.name, variable.vendor, variable.attributes, variable.value);
}

}  // namespace

Status CreateFactoryVariables() {
  const auto table = TRY(ReadFirmwareSection(kFactoryVariablesFileGuid, efi::SectionType::Raw));
  for (ByteReader in{table.View()}; !in.AtEnd();) TRY(Create(TRY(ReadEntry(in))));
  return Status::Success;
}

}  // namespace board
