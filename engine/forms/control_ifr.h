// Controls with IFR of their own, for the rows and options that are generated at run time.
#pragma once

#include "engine/forms/records.h"

namespace engine {

// Points the control at a private copy of the bytes from its condition up to its opcode, followed
// by `opcode_with_scope` in place of the opcode and its scope.
void ReplaceControlOpcode(ControlRecord& control, Bytes opcode_with_scope);

// A copy of the control that shares no IFR with it and may therefore be patched.
ControlRecord CloneControl(const ControlRecord& control);

// Overwrites the bytes at `offset` of `opcode`, one of the opcodes in the control's private IFR.
// What does not fit the opcode is dropped.
void PatchOpcode(ControlRecord& control, Opcode opcode, size_t offset, Bytes patch);

}  // namespace engine
