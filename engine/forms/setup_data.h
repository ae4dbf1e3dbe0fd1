// SetupData: the prebuilt forms model that travels in the driver's own firmware file.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/forms/model.h"
#include "platform/efi/system.h"

namespace engine {

// Where a prebuilt control's opcodes stand in the package that it was built from.
struct IfrPlace {
  uint64_t opcode = 0;    // from the start of the package; 0 for none
  int64_t condition = 0;  // from there; 0 for none
};

struct SetupData {
  FormsModel model;                           // not yet bound: no HII handles and no opcodes
  std::vector<std::vector<IfrPlace>> places;  // by page, then by control
  std::vector<uint32_t> package_lengths;      // of the form sets from the second on
  ByteVector source;                          // the bytes parsed, to be parsed again when needed
};

// VolumeCorrupted when an offset, a count or a reference between the records is impossible.
Result<SetupData> ParseSetupData(Bytes blob);

// Reads and parses the SetupData section of the firmware file that the image was loaded from.
Result<SetupData> LoadSetupData(efi::Handle image);

// Makes it the current model, and the prebuilt one: a model with its source is taken as the
// current one as it is, and parsed again for the prebuilt one when that is first asked for.
void IndexSetupData(SetupData data);

// Empty before IndexSetupData.
const SetupData& PrebuiltModel();

}  // namespace engine
