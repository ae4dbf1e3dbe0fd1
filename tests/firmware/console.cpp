
#include "tests/firmware/service.h"

namespace fake {
namespace {

using Output = efi::SimpleTextOutputProtocol;

Status QueryTextMode(Output*, size_t mode, size_t* columns, size_t* rows) {
  TRY(Called("ConOut.QueryMode"));
  if (mode != 0 && mode != 2) return Status::Unsupported;
  *columns = mode == 0 ? 80 : 100;
  *rows = mode == 0 ? 25 : 31;
  return Status::Success;
}

void AppendUtf8(std::string& out, char16_t c) {
  const auto tail = [&](int shift) { out += static_cast<char>(0x80 | (c >> shift & 0x3F)); };
  if (c < 0x80) {
    out += static_cast<char>(c);
    return;
  }
  out += static_cast<char>(c < 0x800 ? 0xC0 | c >> 6 : 0xE0 | c >> 12);
  if (c >= 0x800) tail(6);
  tail(0);
}

}  // namespace

std::string ToUtf8(StringView text) {
  std::string utf8;
  for (const char16_t character : text) AppendUtf8(utf8, character);
  return utf8;
}

void Keyboard::Connect() {
  key_event_ = *Event::Create(efi::EventType::NotifyWait, efi::Tpl::Notify, [](void* event, void*) {
    if (The().keyboard.KeyReady()) Must(BootServices().SignalEvent(event), "signal");
  });
  const auto reset = [](auto*, bool) { return Called("ConIn.Reset"); };
  input_ = {reset,
            [](efi::SimpleTextInputProtocol*, efi::InputKey* key) {
              efi::KeyData data;
              TRY(The().keyboard.Read(&data));
              *key = data.key;
              return Status::Success;
            },
            key_event_.Get()};
  input_ex_ = {
      reset,
      [](efi::SimpleTextInputExProtocol*, efi::KeyData* key) { return The().keyboard.Read(key); },
      key_event_.Get(),
      [](efi::SimpleTextInputExProtocol*, const uint8_t*) { return Status::Success; }};

  const TplScope together{efi::Tpl::Notify};
  handle_ = nullptr;
  Must(InstallProtocol(handle_, &input_), "install");
  Must(InstallProtocol(handle_, &input_ex_), "install");
  SystemTable().console_in_handle = handle_;
  SystemTable().con_in = &input_;
}

void Keyboard::Disconnect() {
  Must(UninstallProtocol(handle_, &input_), "uninstall");
  Must(UninstallProtocol(handle_, &input_ex_), "uninstall");
  SystemTable().console_in_handle = nullptr;
  SystemTable().con_in = nullptr;
}

void Keyboard::Press(efi::ScanCode scan_code, uint32_t shift_state) {
  queue_.push_back({{scan_code, 0}, efi::kShiftStateValid | shift_state, efi::kToggleStateValid});
}

void Keyboard::Press(char16_t character, uint32_t shift_state) {
  Press(efi::ScanCode::None, shift_state);
  queue_.back().key.character = character;
}

void Keyboard::Type(StringView text) {
  for (const char16_t character : text) Press(character);
}

bool Keyboard::KeyReady() const { return !queue_.empty() && The().clock.Now() >= next_key_time_; }

Status Keyboard::Read(efi::KeyData* key) {
  TRY(Called("ConIn.ReadKeyStroke"));
  if (!KeyReady()) {
    The().clock.Poll();
    return Status::NotReady;
  }
  *key = queue_.front();
  queue_.pop_front();
  next_key_time_ = The().clock.Now() + interval;
  return Status::Success;
}

void TextConsole::Connect() {
  output_ = {.Reset =
                 [](Output*, bool) {
                   TRY(Called("ConOut.Reset"));
                   The().console.mode_.attribute = std::to_underlying(efi::TextColor::LightGray);
                   return The().console.SetMode(0);
                 },
             .OutputString =
                 [](Output*, const char16_t* text) {
                   TRY(Called("ConOut.OutputString"));
                   for (const char16_t character : StringView{text}) The().console.Put(character);
                   return Status::Success;
                 },
             .TestString = [](Output*, const char16_t*) { return Called("ConOut.TestString"); },
             .QueryMode = QueryTextMode,
             .SetMode =
                 [](Output*, size_t mode) {
                   TRY(Called("ConOut.SetMode"));
                   return The().console.SetMode(mode);
                 },
             .SetAttribute =
                 [](Output* self, size_t attribute) {
                   self->mode->attribute = static_cast<int32_t>(attribute);
                   return Status::Success;
                 },
             .ClearScreen =
                 [](Output*) {
                   TRY(Called("ConOut.ClearScreen"));
                   The().console.Clear();
                   return Status::Success;
                 },
             .SetCursorPosition =
                 [](Output* self, size_t column, size_t row) {
                   if (column >= The().console.Columns() || row >= The().console.Rows())
                     return Status::Unsupported;
                   self->mode->cursor_column = static_cast<int32_t>(column);
                   self->mode->cursor_row = static_cast<int32_t>(row);
                   return Status::Success;
                 },
             .EnableCursor =
                 [](Output* self, bool visible) {
                   self->mode->cursor_visible = visible;
                   return Status::Success;
                 },
             .mode = &mode_};
  mode_ = {.max_mode = 3, .attribute = std::to_underlying(efi::TextColor::LightGray)};
  Must(SetMode(0), "text mode 0");

  const TplScope together{efi::Tpl::Notify};
  handle_ = nullptr;
  Must(InstallProtocol(handle_, &output_), "install");
  SystemTable().console_out_handle = handle_;
  SystemTable().con_out = &output_;
}

void TextConsole::Disconnect() {
  Must(UninstallProtocol(handle_, &output_), "uninstall");
  SystemTable().console_out_handle = nullptr;
  SystemTable().con_out = nullptr;
}

Status TextConsole::SetMode(size_t mode) {
  size_t rows = 0;
  TRY(QueryTextMode(nullptr, mode, &columns_, &rows));
  mode_.mode = static_cast<int32_t>(mode);
  cells_.resize(columns_ * rows);
  Clear();
  return Status::Success;
}

void TextConsole::Clear() {
  std::ranges::fill(cells_, Cell{u' ', static_cast<uint8_t>(mode_.attribute)});
  mode_.cursor_column = mode_.cursor_row = 0;
}

void TextConsole::Put(char16_t character) {
  constexpr char16_t kNarrowGlyphs = 0xFFF0;
  constexpr char16_t kWideGlyphs = 0xFFF1;
  const auto attribute = static_cast<uint8_t>(mode_.attribute);
  int32_t& column = mode_.cursor_column;
  int32_t& row = mode_.cursor_row;
  switch (character) {
    case kNarrowGlyphs:
    case kWideGlyphs: return;
    case u'\r': column = 0; return;
    case u'\b': column = std::max(column - 1, 0); return;
    case u'\n': break;
    default:
      cells_[row * columns_ + column] = {character, attribute};
      if (std::cmp_less(++column, columns_)) return;
      column = 0;
  }
  if (std::cmp_less(row + 1, Rows())) {
    ++row;
  } else {
    cells_.erase(cells_.begin(), cells_.begin() + static_cast<ptrdiff_t>(columns_));
    cells_.insert(cells_.end(), columns_, {u' ', attribute});
  }
}

String TextConsole::Row(size_t row) const {
  String text;
  for (size_t column = 0; column < columns_; ++column) text += At(column, row).character;
  return text.erase(text.find_last_not_of(u' ') + 1);
}

bool TextConsole::Shows(StringView text) const {
  for (size_t row = 0; row < Rows(); ++row) {
    if (Row(row).contains(text)) return true;
  }
  return false;
}

std::string TextConsole::Dump() const {
  std::string text;
  for (size_t row = 0; row < Rows(); ++row) text += ToUtf8(u'\n' + Row(row));
  return text;
}

}  // namespace fake
