// The Huffman-coded data of a baseline JPEG scan (ITU-T T.81, annexes C and F).
#pragma once

#include <array>
#include <cstring>

#include "platform/base.h"

namespace gfx::jpeg {

// A coefficient from its `size` bits: values that begin with a 0 bit are the negative ones.
constexpr int ExtendValue(int bits, int size) {
  if (size == 0) return 0;
  return bits >> (size - 1) ? bits : bits - (1 << size) + 1;
}

// Reads the scan's bits, most significant first. It stops at a marker or at the end of the file
// and supplies zeros from there, so decoding needs no check per bit: ask Overrun afterwards.
class BitReader {
 public:
  // What one Refill guarantees: enough for the longest code and the longest value.
  static constexpr int kRefillBits = 32;

  explicit BitReader(Bytes data) : next_(data.data()), end_(data.data() + data.size()) {}

  // Fills the window as far as whole bytes go.
  void Refill() {
    if (count_ >= kRefillBits) return;
    // All those bytes at once, when none of them is FF: that is, away from markers and stuffing.
    const int room = (kWindowBits - count_) / 8;
    if (end_ - next_ >= 8) {
      const uint64_t bytes = LoadBigEndian64(next_) >> (kWindowBits - 8 * room);
      if (!HasEscape(bytes, room)) {
        window_ = window_ << (8 * room - 1) << 1 | bytes;
        count_ += 8 * room;
        next_ += room;
        return;
      }
    }
    for (; count_ <= kWindowBits - 8; count_ += 8) window_ = window_ << 8 | NextByte();
  }

  uint32_t Peek(int bits) const { return window_ >> (count_ - bits) & ((1u << bits) - 1); }
  void Drop(int bits) { count_ -= bits; }

  // A coefficient of the given size.
  int ReadValue(int size) {
    if (size == 0) return 0;
    const int value = static_cast<int>(Peek(size));
    Drop(size);
    return ExtendValue(value, size);
  }

  // Whether more bits were taken than the scan has.
  bool Overrun() const { return made_up_bits_ > count_; }

  // Moves past the restart marker that must come next; `number` counts them from 0.
  Status Restart(int number);

 private:
  static constexpr int kWindowBits = 64;
  static constexpr uint8_t kEscape = 0xFF;

  static uint64_t LoadBigEndian64(const uint8_t* bytes) {
    uint64_t value;
    std::memcpy(&value, bytes, sizeof value);
    return __builtin_bswap64(value);
  }
  // Whether one of the low `count` bytes is FF.
  static constexpr bool HasEscape(uint64_t bytes, int count) {
    constexpr uint64_t kOnes = 0x0101010101010101;
    uint64_t inverse = ~bytes;
    if (count < 8) inverse |= ~uint64_t{0} << 8 * count;
    return ((inverse - kOnes) & ~inverse & kOnes << 7) != 0;
  }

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

// An AC symbol (the zeros before a value, and the value's size) and the value.
struct Coefficient {
  int symbol;
  int value;
};

class HuffmanTable {
 public:
  static constexpr int kMaxCodeLength = 16;
  static constexpr int kNoSymbol = -1;

  // From the number of codes of each length and their symbols. The symbols are not copied.
  Status Build(Bytes counts, Bytes symbols);

  // The next symbol, or kNoSymbol when the bits match no code.
  [[gnu::always_inline]] int Decode(BitReader& bits) const {
    const Shortcut shortcut = shortcuts_[bits.Peek(kShortcutBits)];
    if (shortcut.code_length != 0) {
      bits.Drop(shortcut.code_length);
      return shortcut.symbol;
    }
    const LongCode code = DecodeLong(bits.Peek(kMaxCodeLength));
    bits.Drop(code.length);
    return code.symbol;
  }

  // The next AC symbol and the value that follows it; kNoSymbol when the bits match no code.
  [[gnu::always_inline]] Coefficient DecodeCoefficient(BitReader& bits) const {
    const Shortcut shortcut = shortcuts_[bits.Peek(kShortcutBits)];
    if (shortcut.total_length != 0) {
      bits.Drop(shortcut.total_length);
      return {shortcut.symbol, shortcut.value};
    }
    const int symbol = Decode(bits);
    if (symbol == kNoSymbol) return {kNoSymbol, 0};
    return {symbol, bits.ReadValue(symbol & 0x0F)};
  }

 private:
  // Codes this short, which is nearly all that occur, are found by one look-up; and so is the
  // value after one, when it ends within these bits too.
  static constexpr int kShortcutBits = 9;
  struct Shortcut {
    int16_t value;
    uint8_t symbol;
    uint8_t code_length;   // 0: no code this short begins so.
    uint8_t total_length;  // The code's and the value's; 0 when the value goes further.
  };
  // The codes of one length are consecutive numbers below a limit.
  struct Length {
    int code_limit;
    int symbol_offset;
  };

  // Takes the next kMaxCodeLength bits, and so leaves the reader where it can be kept in
  // registers. A code that matches nothing has length 0.
  struct LongCode {
    int symbol;
    int length;
  };
  LongCode DecodeLong(uint32_t bits) const;

  std::array<Shortcut, 1 << kShortcutBits> shortcuts_{};
  std::array<Length, kMaxCodeLength + 1> lengths_{};
  Bytes symbols_;
};

}  // namespace gfx::jpeg
