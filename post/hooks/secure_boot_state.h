// What the security pages show about the secure-boot keys.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/base.h"

namespace post {

// One byte of "SecureVarPresent", for dbx, dbt, dbr, db, KEK and PK in that order.
enum class KeyState : uint8_t { Absent, Present, Default, ContainsDefault, TestKey };

// SecurityViolation unless the data is a run of well-formed signature lists of known types.
Result<size_t> CountSignatures(Bytes data);

// Publishes the state of each key variable and of secure boot itself, to the store and to the
// browser's copies. A malformed key variable stops it before anything is published.
Status ApplySecureBootDefaults();

}  // namespace post
