#include "engine/forms/control_ifr.h"

#include <algorithm>

#include "platform/byte_writer.h"

namespace engine {

void ReplaceControlOpcode(ControlRecord& control, Bytes opcode_with_scope) {
  const bool enclosed = control.condition.Precedes(control.opcode);
  const Bytes from_condition = control.condition.rest();
  const size_t lead = enclosed ? from_condition.size() - control.opcode.rest().size() : 0;

  control.ifr = IfrBuffer{
      ByteWriter{}.WriteBytes(from_condition.first(lead)).WriteBytes(opcode_with_scope).Take()};
  const Bytes copy = control.ifr.bytes();
  control.opcode = Opcode{copy.subspan(lead)};
  if (enclosed) {
    control.condition = Opcode{copy};
  } else if (control.condition) {
    control.condition = control.opcode.Next();  // A rule's expression follows its header.
  }
}

ControlRecord CloneControl(const ControlRecord& control) {
  ControlRecord clone = control;
  ReplaceControlOpcode(clone, control.opcode.BytesWithScope());
  return clone;
}

void PatchOpcode(ControlRecord& control, Opcode opcode, size_t offset, Bytes patch) {
  const size_t room = opcode.BytesFrom(offset).size();
  if (room == 0) return;
  const size_t position = opcode.bytes().data() - control.ifr.bytes().data();
  // Cut to the room that the opcode has, so it fits.
  (void)WriteBytesAt(control.ifr.bytes(), position + offset,
                     patch.first(std::min(room, patch.size())));
}

}  // namespace engine
