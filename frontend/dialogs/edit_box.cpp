// The text-input dialog that the engine offers to other drivers.
#include "toolkit/controls/basic/edit_box.h"

#include <algorithm>

#include "engine/strings/hii_strings.h"
#include "engine/upcalls.h"
#include "frontend/elements/text.h"
#include "frontend/elements/window.h"
#include "resources/string_id.h"
#include "resources/styles/progress_dialog.h"
#include "toolkit/controls/shared_state.h"
#include "toolkit/core/loop/application.h"

namespace frontend {
namespace {

namespace edit_box = style::edit_box;

// One instance serves every call. The buffer is borrowed: it is set when ShowEditBox starts and
// dropped before that returns.
struct EditBox {
  Window window{Window::Kind::Overlay, Window::InputPanel::Yes};
  std::span<char16_t> buffer;  // The caller's, with room for the terminator.
  bool closed = false;
};

EditBox& Dialog() {
  // The dialog's own state, made on first use and reached only through this function.
  static EditBox dialog;
  return dialog;
}

// Ends at the first null, or at the buffer's end if there is none, so it does not read past the
// caller's memory.
StringView BufferText() {
  const std::span<char16_t> buffer = Dialog().buffer;
  return StringView{buffer.data(),
                    static_cast<size_t>(std::ranges::find(buffer, u'\0') - buffer.begin())};
}

// Needs a buffer of at least one character, or the size minus one would wrap around. With room for
// 9, a text of 10 is cut to 8 and the remaining place gets the terminator; a shorter text has
// nulls up to the end.
void Commit(StringView text) {
  const std::span<char16_t> buffer = Dialog().buffer;
  const size_t length = std::min(text.size(), buffer.size() - 1);
  std::ranges::fill(std::ranges::copy(text.substr(0, length), buffer.begin()).out, buffer.end(),
                    u'\0');
}

// Cancel and Escape come straight here, so text that was typed but not confirmed never reaches the
// buffer. The flag tells the loop in ShowEditBox that this dialog is finished.
void Close() {
  Dialog().closed = true;
  toolkit::GetApplication().QuitModal();
}

// Confirms what was typed, as Enter in the field would.
void OnEditBoxOk() {
  // The key press makes the field call its on_activate, which commits the text. It has to come
  // before Close, which by itself stores nothing.
  if (ElementNode* field = Dialog().window.FindNodeByKey(edit_box::kField)) {
    if (auto* box = field->control_as<toolkit::CEditBox>()) box->KeyPress(KeyAction::Enter);
  }
  Close();
}

void BuildEditBox(Text title, Text prompt) {
  const auto limit = static_cast<uint16_t>(Dialog().buffer.size() - 1);
  // clang-format off
  Dialog().window.Build(Popup(style::kFullScreen, {.on_escape = Close}, {
      Image(style::kVeil),
      Image(edit_box::kBand),
      Image(edit_box::kBandRule),
      Label(edit_box::kTitle, std::move(title)),
      Label(edit_box::kPrompt, std::move(prompt)),
      {ElementType::EditBox, edit_box::kField, ValueKind::Text,
       {.value = [] { return String{BufferText()}; },
        .options = [limit] { return toolkit::TextLimits{0, limit}; },
        .on_activate = [](const ActionEvent& event) { if (event.text) Commit(*event.text); }}},
      Button(edit_box::kOk, StringId::Ok, OnEditBoxOk),
      Button(edit_box::kCancel, StringId::Cancel, Close),
  }));
  // clang-format on
}

}  // namespace
}  // namespace frontend

namespace engine::upcall {

// Blocks until the dialog is closed and leaves the result in the caller's buffer, which must have
// room for max_length characters and a terminator.
void ShowEditBox(efi::HiiHandle handle, StringId title, StringId prompt, char16_t* buffer,
                 size_t max_length) {
  using namespace frontend;
  if (!buffer) return;
  EditBox& dialog = Dialog();
  dialog.buffer = {buffer, max_length + 1};
  dialog.closed = false;
  // Noted before this dialog takes the screen. The focus is held weakly, as its element may be
  // gone by the time the dialog closes.
  Window* const before = Windows().shown;
  const WeakRef<ElementNode> focus{FocusedNode()};
  if (handle) {
    BuildEditBox(Text{handle, title}, Text{handle, prompt});
  } else {
    BuildEditBox(StringId::EditBoxTitle, StringId::EditBoxPrompt);
  }
  {
    const ScopedValue running{toolkit::SharedState().modal_dialog, true};
    ShowWindow(dialog.window, dialog.window.FindNodeByKey(edit_box::kField));
    toolkit::CApplication& application = toolkit::GetApplication();
    // RunModal can also return because a box opened over this dialog has closed, so the loop goes
    // on until this dialog's own flag is set or the application quits.
    application.ClearLeftHeld();
    while (!dialog.closed && !application.IsQuitting()) application.RunModal();
  }
  dialog.window.FreeElementTree();
  dialog.buffer = {};
  // A window whose element tree has been freed has nothing to show, so the return window takes its
  // place.
  if (before && before->root()) return ShowWindow(*before, focus);
  ShowReturnWindow();
}

}  // namespace engine::upcall
