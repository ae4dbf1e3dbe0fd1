/*
 * Builds the look-up tables for a scan's Huffman codes, without which DecodeLong cannot resolve
 * the codes too long for a shortcut, and moves the bit reader across restart markers.
 */
#include "platform/graphics/codecs/jpeg_entropy.h"

#include <algorithm>

namespace gfx::jpeg {

Status BitReader::Restart(int number) {
  constexpr uint8_t kFirstRestartMarker = 0xD0;
  constexpr int kRestartMarkerCount = 8;
  // Refilling never passes a marker, so next_ stands on it once the interval's data is used up.
  // Marker numbers wrap: number 9 needs D1.
  if (Overrun() || end_ - next_ < 2 || next_[0] != kEscape ||
      next_[1] != kFirstRestartMarker + number % kRestartMarkerCount) {
    return Status::Unsupported;
  }
  *this = BitReader{Bytes{next_ + 2, end_}};
  return Status::Success;
}

Status HuffmanTable::Build(Bytes counts, Bytes symbols) {
  symbols_ = symbols;
  int code = 0;
  int index = 0;
  // Doubling gives the first code of the next length: counts 0, 2, 1 yield 00, 01 and 100.
  for (int length = 1; length <= kMaxCodeLength; ++length, code *= 2) {
    const int limit = code + counts[length - 1];
    if (limit > 1 << length) return Status::Unsupported;
    lengths_[length] = {.code_limit = limit, .symbol_offset = index - code};
    for (; code < limit; ++code, ++index) {
      if (length > kShortcutBits) continue;
      const int spare_bits = kShortcutBits - length;
      const uint8_t symbol = symbols[index];
      const int size = symbol & 0x0F;
      // Each ending of a short code gets an entry: code 01 fills 128 to 255.
      for (int rest = 0; rest < 1 << spare_bits; ++rest) {
        Shortcut& shortcut = shortcuts_[code << spare_bits | rest];
        shortcut = {.value = 0,
                    .symbol = symbol,
                    .code_length = static_cast<uint8_t>(length),
                    .total_length = 0};
        if (size > spare_bits) continue;
        // The value's bits are the first of those that follow the code.
        shortcut.value = static_cast<int16_t>(ExtendValue(rest >> (spare_bits - size), size));
        shortcut.total_length = static_cast<uint8_t>(length + size);
      }
    }
  }
  return Status::Success;
}

HuffmanTable::LongCode HuffmanTable::DecodeLong(uint32_t bits) const {
  // The first limit above the code settles its length, as longer codes start at twice the limit
  // before.
  for (int length = kShortcutBits + 1; length <= kMaxCodeLength; ++length) {
    const int code = static_cast<int>(bits >> (kMaxCodeLength - length));
    if (code >= lengths_[length].code_limit) continue;
    return {symbols_[code + lengths_[length].symbol_offset], length};
  }
  return {kNoSymbol, 0};
}

}  // namespace gfx::jpeg
