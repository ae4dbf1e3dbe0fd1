#include "engine/ifr/opcode.h"

namespace engine {

Opcode::Opcode(Bytes ifr) {
  if (ifr.size() < sizeof(ifr::Header)) return;
  const size_t length = ifr[1] & ifr::Header::kLengthMask;
  if (length >= sizeof(ifr::Header) && length <= ifr.size()) rest_ = ifr;
}

Bytes Opcode::BytesWithScope() const {
  if (!opens_scope() || code() == ifr::Op::End) return bytes();
  auto inner = Scope().begin();
  size_t size = length();
  for (; inner != OpcodeRange::Sentinel{}; ++inner) size += (*inner).length();
  return rest_.first(size + (*inner).length());
}

uint64_t Opcode::NumberAt(size_t offset, size_t width) const {
  const auto number = As<uint64_t>(offset);
  return width < sizeof number ? number & ((uint64_t{1} << (8 * width)) - 1) : number;
}

Opcode Opcode::NextSibling() const { return Opcode{rest_.subspan(BytesWithScope().size())}; }

OpcodeRange Opcode::Scope() const { return OpcodeRange{opens_scope() ? Next() : Opcode{}}; }

Opcode Opcode::FindInScope(ifr::Op code) const {
  for (const Opcode inner : Scope()) {
    if (inner.code() == code) return inner;
  }
  return {};
}

}  // namespace engine
