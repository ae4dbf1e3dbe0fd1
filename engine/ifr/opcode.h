// A bounds-checked view of one IFR opcode and the way to the opcodes behind it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/base.h"
#include "platform/efi/ifr.h"

namespace engine {

class OpcodeRange;

// One opcode inside a run of IFR bytes that somebody else owns. A position at the end of the run,
// or whose opcode does not fit it, is "no opcode": it tests false and has the code Op::None.
class Opcode {
 public:
  constexpr Opcode() = default;
  // The opcode at the start of `ifr`.
  explicit Opcode(Bytes ifr);

  explicit operator bool() const { return !rest_.empty(); }
  // Whether both are the same place.
  bool operator==(const Opcode& other) const { return rest_.data() == other.rest_.data(); }
  // For two opcodes of the same run. Every opcode precedes "no opcode".
  bool Precedes(const Opcode& other) const { return rest_.size() > other.rest_.size(); }

  ifr::Op code() const { return rest_.empty() ? ifr::Op::None : ifr::Op{rest_[0]}; }
  size_t length() const { return rest_.empty() ? 0 : rest_[1] & ifr::Header::kLengthMask; }
  bool opens_scope() const { return !rest_.empty() && (rest_[1] & ifr::Header::kScopeBit) != 0; }

  // The opcode alone; the opcode with its scope and END; everything up to the end of the run.
  Bytes bytes() const { return rest_.first(length()); }
  Bytes BytesWithScope() const;
  Bytes rest() const { return rest_; }

  // A copy of the T at `offset` in the opcode. What a short opcode lacks reads as zero.
  template <typename T>
  T As(size_t offset = 0) const {
    T value{};
    const Bytes source = BytesFrom(offset);
    if (source.empty()) return value;
    std::memcpy(static_cast<void*>(&value), source.data(),
                source.size() < sizeof(T) ? source.size() : sizeof(T));
    return value;
  }
  // The opcode's bytes from `offset` on; empty when it is shorter.
  Bytes BytesFrom(size_t offset) const {
    return offset < length() ? bytes().subspan(offset) : Bytes{};
  }
  // The unsigned number of `width` bytes (at most 8) at `offset`.
  uint64_t NumberAt(size_t offset, size_t width) const;

  // The next opcode in stored order, which is the first of its scope if it opens one.
  Opcode Next() const { return Opcode{rest_.subspan(length())}; }
  // The next opcode at the same depth: behind the END of its scope if it opens one.
  Opcode NextSibling() const;
  // Every opcode inside its scope at any depth, without the END that closes the scope.
  OpcodeRange Scope() const;
  // The first opcode with that code inside its scope.
  Opcode FindInScope(ifr::Op code) const;

 private:
  Bytes rest_;
};

// The opcodes of a scope, for a range-based for.
class OpcodeRange {
 public:
  struct Sentinel {};

  class Iterator {
   public:
    explicit Iterator(Opcode at) : at_(at) {}

    Opcode operator*() const { return at_; }
    Iterator& operator++() {
      if (at_.code() == ifr::Op::End) {
        --depth_;
      } else if (at_.opens_scope()) {
        ++depth_;
      }
      at_ = at_.Next();
      return *this;
    }
    bool operator==(Sentinel) const { return !at_ || (depth_ == 0 && at_.code() == ifr::Op::End); }

   private:
    Opcode at_;
    size_t depth_ = 0;
  };

  explicit OpcodeRange(Opcode first) : first_(first) {}

  Iterator begin() const { return Iterator{first_}; }
  Sentinel end() const { return {}; }

 private:
  Opcode first_;
};

}  // namespace engine
