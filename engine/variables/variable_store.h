// Where the value of a variable really lives: in a UEFI variable or with the driver that owns it.
#pragma once

#include <cstddef>

#include "engine/variables/variable_index.h"
#include "platform/base.h"

namespace engine {

struct VariableRecord;

// Whether the store is a UEFI variable, as opposed to a driver's varstore.
bool IsPlainEfiVariable(VariableIndex index, const VariableRecord& record);

// The value as its store holds it (a cache-only variable: as the cache does); empty when absent.
ByteVector ReadCachedVariable(VariableIndex index);
// Exactly `width` stored bytes from `offset`; empty when the store does not reach that far.
ByteVector ReadStoredRange(VariableIndex index, size_t offset, size_t width);
// Writes a whole value and leaves the cache alone. A read-only variable is left as it is.
Status WriteStoredVariable(VariableIndex index, Bytes data);

// SetVariable, for which deleting a variable that is not there is no failure.
Status SetOrDeleteVariable(StringView name, const Guid& guid, uint32_t attributes, Bytes data);

}  // namespace engine
