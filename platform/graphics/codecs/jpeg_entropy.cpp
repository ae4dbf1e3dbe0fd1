#include "platform/graphics/codecs/jpeg_entropy.h"

#include <algorithm>

namespace gfx::jpeg {

Status BitReader::Restart(int number) {
  constexpr uint8_t kFirstRestartMarker = 0xD0;
  constexpr int kRestartMarkerCount = 8;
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
  for (int length = 1; length <= kMaxCodeLength; ++length, code *= 2) {
    const int limit = code + counts[length - 1];
    if (limit > 1 << length) return Status::Unsupported;
    lengths_[length] = {.code_limit = limit, .symbol_offset = index - code};
    for (; code < limit; ++code, ++index) {
      if (length > kShortcutBits) continue;
      const int spare_bits = kShortcutBits - length;
      std::fill_n(&shortcuts_[code << spare_bits], 1 << spare_bits,
                  Shortcut{static_cast<uint8_t>(length), symbols[index]});
    }
  }
  return Status::Success;
}

}  // namespace gfx::jpeg
