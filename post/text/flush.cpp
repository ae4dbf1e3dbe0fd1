// Sends the changes of the text screen to the console, in as few calls as is worthwhile.
#include <algorithm>

#include "platform/efi/console.h"
#include "platform/firmware.h"
#include "post/text/screen_buffer.h"
#include "post/text/text_layout.h"

namespace post {
namespace {

// Rewriting up to this many unchanged cells is cheaper than moving the cursor over them.
constexpr int kShortStretch = 10;

// Positions are cell indices; ranges exclude their end.
class Flusher {
 public:
  explicit Flusher(efi::SimpleTextOutputProtocol& console) : console_(console) {}

  // False when the console refused a part of the row, which then stays to be written again.
  bool FlushRow(int row) {
    const int begin = row * ScreenColumns();
    const int end = begin + ScreenColumns();
    if (Unchanged(&ScreenBuffer::attributes, begin, end) &&
        Unchanged(&ScreenBuffer::characters, begin, end)) {
      return true;
    }
    refused_ = false;
    (void)console_.EnableCursor(&console_, false);  // A console without a cursor has none to hide.
    // Writing the bottom-right cell would scroll the console.
    const int writable_end = row == ScreenRows() - 1 ? end - 1 : end;
    for (int cell = begin; cell < writable_end;) cell = FlushRun(cell, RunEnd(cell, writable_end));
    if (refused_) return false;

    std::copy(&now_.attributes[begin], now_.attributes.data() + end, &shown_.attributes[begin]);
    std::copy(&now_.characters[begin], now_.characters.data() + end, &shown_.characters[begin]);
    return true;
  }

 private:
  template <class Plane>
  bool Unchanged(Plane ScreenBuffer::* plane, int begin, int end) const {
    const Plane& now = now_.*plane;
    return std::equal(now.begin() + begin, now.begin() + end, (shown_.*plane).begin() + begin);
  }

  int Next(int cell) const { return cell + CharacterColumns(now_.characters[cell]); }

  // The end of the cells that share the attribute of the first.
  int RunEnd(int begin, int limit) const {
    int end = begin;
    while (end < limit && now_.attributes[end] == now_.attributes[begin]) end = Next(end);
    return std::min(end, limit);
  }

  // Writes what is needed from the start of a run and returns the cell to go on with.
  int FlushRun(int begin, int end) {
    if (end - begin <= kShortStretch || !Unchanged(&ScreenBuffer::attributes, begin, end)) {
      return Write(begin, end);
    }
    std::optional<int> first_change;
    int last_change = begin;
    for (int cell = begin; cell < end; cell = Next(cell)) {
      if (now_.characters[cell] == shown_.characters[cell]) continue;
      if (!first_change) first_change = cell;
      last_change = cell;
    }
    if (!first_change) return end;
    if (*first_change - begin > kShortStretch) return *first_change;
    return Write(begin, end - last_change > kShortStretch ? EndOfChange(last_change) : end);
  }

  // A change that cuts an old double-width character in half also has to rewrite the other half.
  int EndOfChange(int cell) const {
    const int end = Next(cell);
    return IsDoubleWidth(shown_.characters[end - 1]) ? Next(end) : end;
  }

  int Write(int begin, int end) {
    String text;
    for (int cell = begin; cell < end; cell = Next(cell)) text += now_.characters[cell];
    if (attribute_ != now_.attributes[begin]) {
      attribute_ = now_.attributes[begin];
      if (Failed(console_.SetAttribute(&console_, *attribute_))) Refuse();
    }
    const int column = begin % ScreenColumns();
    // The console may be wider than the screen, so the end of a row does not lead to the next.
    if (cursor_ != begin || column == 0) {
      if (Failed(console_.SetCursorPosition(&console_, column, begin / ScreenColumns()))) {
        Refuse();
        return end;
      }
    }
    if (Failed(console_.OutputString(&console_, text.c_str()))) {
      Refuse();
      return end;
    }
    cursor_ = end;
    return end;
  }

  efi::SimpleTextOutputProtocol& console_;
  const ScreenBuffer& now_ = Screen().current;
  ScreenBuffer& shown_ = Screen().flushed;
  std::optional<uint8_t> attribute_;
  std::optional<int> cursor_;
  bool refused_ = false;

  // After a refusal neither the colour nor the cursor is known.
  void Refuse() {
    refused_ = true;
    attribute_.reset();
    cursor_.reset();
  }
};

}  // namespace

void FlushScreen() {
  const std::optional<RowRange> dirty = Screen().dirty;
  auto* console = SystemTable().con_out;
  if (!dirty || !console || dirty->first >= ScreenRows()) return;

  Flusher flusher{*console};
  const int last = std::min(dirty->last, ScreenRows() - 1);
  std::optional<RowRange> refused;
  for (int row = std::max(dirty->first, 0); row <= last; ++row) {
    if (!flusher.FlushRow(row)) refused = RowRange{refused ? refused->first : row, row};
  }
  Screen().dirty = refused;
}

}  // namespace post
