// UEFI variables.
#pragma once

#include "platform/byte_reader.h"
#include "platform/efi/system.h"

// The attribute sets in use, with their values.
inline constexpr uint32_t kVariableBootOnly = efi::kVariableBootServiceAccess;  // 2
inline constexpr uint32_t kVariableStoredBootOnly =
    efi::kVariableNonVolatile | kVariableBootOnly;                                              // 3
inline constexpr uint32_t kVariableVolatile = kVariableBootOnly | efi::kVariableRuntimeAccess;  // 6
inline constexpr uint32_t kVariableStored = efi::kVariableNonVolatile | kVariableVolatile;      // 7

Result<ByteVector> GetVariable(StringView name, const Guid& vendor, uint32_t* attributes = nullptr);

// The start of a variable; Status::InvalidParameter when it is shorter than a T.
template <Plain T>
Result<T> GetVariableAs(StringView name, const Guid& vendor, uint32_t* attributes = nullptr) {
  return ReadAt<T>(TRY(GetVariable(name, vendor, attributes)));
}

// Empty data deletes the variable.
Status SetVariable(StringView name, const Guid& vendor, uint32_t attributes, Bytes data);
Status DeleteVariable(StringView name, const Guid& vendor);

// Leaves a variable that holds the data with the attributes already: a write of the same bytes
// changes nothing, and costs the store a round trip.
Status SetVariableUnlessHeld(StringView name, const Guid& vendor, uint32_t attributes, Bytes data);

struct VariableName {
  String name;
  Guid vendor;
};

std::vector<VariableName> ListVariables();
