#pragma once

#include <deque>

#include "platform/efi/console.h"
#include "platform/event.h"

namespace fake {

// For failure messages.
std::string ToUtf8(StringView text);

// Simple Text Input and its Ex form. Connected at power-on.
class Keyboard {
 public:
  void Connect();
  void Disconnect();

  // Keys arrive like a person's: one at a time, `interval` after the last was read. Code that drops
  // type-ahead therefore loses none.
  void Press(efi::ScanCode scan_code, uint32_t shift_state = 0);
  void Press(char16_t character, uint32_t shift_state = 0);
  void Type(StringView text);

  // Whether every key has been read.
  bool Idle() const { return queue_.empty(); }

  uint64_t interval = Milliseconds(20);

 private:
  Status Read(efi::KeyData* key);
  bool KeyReady() const;

  std::deque<efi::KeyData> queue_;
  uint64_t next_key_time_ = 0;
  efi::Handle handle_ = nullptr;
  Event key_event_;
  efi::SimpleTextInputProtocol input_{};
  efi::SimpleTextInputExProtocol input_ex_{};
};

// Simple Text Output with the modes 80 x 25 (0) and 100 x 31 (2). Connected at power-on. It keeps
// characters, one to a cell, and draws nothing on the display.
class TextConsole {
 public:
  struct Cell {
    char16_t character = u' ';
    uint8_t attribute = 0;
  };

  void Connect();
  void Disconnect();

  size_t Columns() const { return columns_; }
  size_t Rows() const { return cells_.size() / columns_; }
  const Cell& At(size_t column, size_t row) const { return cells_.at(row * columns_ + column); }

  // Without trailing blanks.
  String Row(size_t row) const;
  bool Shows(StringView text) const;

  // The whole screen as UTF-8, for failure messages.
  std::string Dump() const;

 private:
  Status SetMode(size_t mode);
  void Clear();
  void Put(char16_t character);

  std::vector<Cell> cells_;
  size_t columns_ = 0;
  efi::Handle handle_ = nullptr;
  efi::SimpleTextOutputMode mode_{};
  efi::SimpleTextOutputProtocol output_{};
};

}  // namespace fake
