// The Huffman-coded data of a baseline JPEG scan (ITU-T T.81, annexes C and F).
#pragma once

#include <array>

#include "platform/base.h"

namespace gfx::jpeg {

// Reads the scan's bits, most significant first. It stops at a marker or at the end of the file
// and supplies zeros from there, so decoding needs no check per bit: ask Overrun afterwards.
class BitReader {
 public:
  // What one Refill guarantees: enough for the longest code and the longest value.
  static constexpr int kRefillBits = 32;

  explicit BitReader(Bytes data) : next_(data.data()), end_(data.data() + data.size()) {}

  void Refill() {
    if (count_ >= kRefillBits) return;
    for (; count_ <= kWindowBits - 8; count_ += 8) window_ = window_ << 8 | NextByte();
  }

  uint32_t Peek(int bits) const { return window_ >> (count_ - bits) & ((1u << bits) - 1); }
  void Drop(int bits) { count_ -= bits; }

  // A coefficient of the given size; values that begin with a 0 bit are the negative ones.
  int ReadValue(int size) {
    if (size == 0) return 0;
    const int value = static_cast<int>(Peek(size));
    Drop(size);
    return value >> (size - 1) ? value : value - (1 << size) + 1;
  }

  // Whether more bits were taken than the scan has.
  bool Overrun() const { return made_up_bits_ > count_; }

  // Moves past the restart marker that must come next; `number` counts them from 0.
  Status Restart(int number);

 private:
  static constexpr int kWindowBits = 64;
  static constexpr uint8_t kEscape = 0xFF;

  // A data byte FF is followed by 00; FF and anything else is a marker.
  uint8_t NextByte() {
    if (next_ != end_ && *next_ != kEscape) return *next_++;
    if (end_ - next_ >= 2 && next_[1] == 0) {
      next_ += 2;
      return kEscape;
    }
    made_up_bits_ += 8;
    return 0;
  }

  const uint8_t* next_;
  const uint8_t* end_;
  uint64_t window_ = 0;
  int count_ = 0;
  int made_up_bits_ = 0;
};

class HuffmanTable {
 public:
  static constexpr int kMaxCodeLength = 16;
  static constexpr int kNoSymbol = -1;

  // From the number of codes of each length and their symbols. The symbols are not copied.
  Status Build(Bytes counts, Bytes symbols);

  // The next symbol, or kNoSymbol when the bits match no code.
  int Decode(BitReader& bits) const {
    const Shortcut shortcut = shortcuts_[bits.Peek(kShortcutBits)];
    if (shortcut.length != 0) {
      bits.Drop(shortcut.length);
      return shortcut.symbol;
    }
    for (int length = kShortcutBits + 1; length <= kMaxCodeLength; ++length) {
      const int code = static_cast<int>(bits.Peek(length));
      if (code >= lengths_[length].code_limit) continue;
      bits.Drop(length);
      return symbols_[code + lengths_[length].symbol_offset];
    }
    return kNoSymbol;
  }

 private:
  // Codes this short, which is nearly all that occur, are found by one look-up.
  static constexpr int kShortcutBits = 9;
  struct Shortcut {
    uint8_t length;
    uint8_t symbol;
  };
  // The codes of one length are consecutive numbers below a limit.
  struct Length {
    int code_limit;
    int symbol_offset;
  };

  std::array<Shortcut, 1 << kShortcutBits> shortcuts_{};
  std::array<Length, kMaxCodeLength + 1> lengths_{};
  Bytes symbols_;
};

}  // namespace gfx::jpeg
