// The slots of the post manager: what each refuses, and which a GUI provider takes over.
#include "post/post_manager.h"

#include <algorithm>

#include "engine/strings/hii_strings.h"
#include "platform/firmware.h"
#include "post/flow/post_flow.h"
#include "post/gui_provider.h"
#include "post/popups/message_boxes.h"
#include "post/popups/popup_menu.h"
#include "post/popups/text_entry.h"
#include "post/post_state.h"
#include "post/screen/boot_logo_table.h"
#include "post/screen/graphics_modes.h"
#include "post/screen/post_messages.h"
#include "post/screen/post_screen.h"
#include "post/screen/progress_bar.h"
#include "post/screen/quiet_boot.h"
#include "post/text/console.h"

namespace post {
namespace {

constexpr uint16_t kMaxOwnLabels = 4;

Status Print(const char16_t* text, PrintMode mode) {
  if (!Flow().post_messages_enabled) return Status::Unsupported;
  if (!HasConsole()) return Status::NotReady;
  PrintInPostArea(TextOrEmpty(text), mode);
  return Status::Success;
}

Status PrintPostMessage(const char16_t* text) { return Print(text, PrintMode::Lines); }

Status PrintAtPostCursor(const char16_t* text, uint64_t mode) {
  return mode == kPrintAtCursorMode ? Print(text, PrintMode::AtCursor) : Status::Unsupported;
}

Status DrawGraphicTextSlot(const char16_t* text, int64_t x, int64_t y, Placement placement,
                           uint32_t foreground, uint32_t background) {
  if (!HasConsole()) return Status::NotReady;
  return DrawGraphicText(TextOrEmpty(text), {placement, x, y},
                         std::bit_cast<efi::BltPixel>(foreground),
                         std::bit_cast<efi::BltPixel>(background));
}

Status PostMessageBox(const char16_t* title, const char16_t* message, MessageBoxType type,
                      uint8_t* button) {
  if (!HasConsole()) return Status::NotReady;
  if (auto* gui = DelegateToGuiProvider()) return gui->PostMessageBox(title, message, type, button);
  const uint8_t answer = ShowSimpleMessageBox(TextOrEmpty(title), TextOrEmpty(message), type);
  if (button) *button = answer;
  return Status::Success;
}

Status LeaveQuietBoot() {
  if (!Flow().post_messages_enabled || !Flow().quiet_boot || !LocateGraphicsOutput()) {
    return Status::Unsupported;
  }
  Flow().quiet_boot = false;
  HideLogo();
  DrawPostScreen();
  return Status::Success;
}

Status SetPostCursor(uint64_t column, uint64_t row) {
  if (std::cmp_greater_equal(column, ScreenColumns()) ||
      std::cmp_greater_equal(row, ScreenRows())) {
    return Status::Unsupported;
  }
  MessageArea().column = static_cast<int>(column);
  MessageArea().row = static_cast<int>(row);
  return Status::Success;
}

Status GetPostCursor(uint64_t* column, uint64_t* row) {
  if (!column || !row) return Status::InvalidParameter;
  *column = std::min(MessageArea().column, ScreenColumns() - 1);
  *row = std::min(MessageArea().row, ScreenRows() - 1);
  return Status::Success;
}

Status StartPostProgressBar(uint64_t x, uint64_t y, uint64_t width, uint64_t height,
                            uint64_t steps) {
  if (auto* gui = DelegateToGuiProvider()) {
    return gui->StartPostProgressBar(x, y, width, height, steps);
  }
  return ProgressBar().Start({x, y, width, height}, steps);
}

Status StepPostProgressBar() {
  if (auto* gui = DelegateToGuiProvider()) return gui->StepPostProgressBar();
  return ProgressBar().Step();
}

uint32_t QueryPostState(uint64_t first, uint64_t second, uint64_t third, uint64_t fourth) {
  if (auto* gui = KnownGuiProvider(); gui && Flow().delegate_mode) {
    return gui->QueryPostState(first, second, third, fourth);
  }
  return static_cast<uint32_t>(engine::State().post_state);
}

Status TimedInfoBox(const char16_t* title, const char16_t* message, uint64_t seconds,
                    efi::EventHandle* timer) {
  if (!HasConsole()) return Status::NotReady;
  if (auto* gui = DelegateToGuiProvider()) return gui->TimedInfoBox(title, message, seconds, timer);
  return RunTimedInfoBox(TextOrEmpty(title), TextOrEmpty(message), seconds, timer);
}

Status SetPostTextAttribute(uint8_t attribute) {
  MessageArea().attribute = attribute;
  return Status::Success;
}

Status ShowPopupMenu(efi::HiiHandle strings, StringId title, StringId legend, PopupMenuItem* items,
                     uint16_t count, uint16_t* index) {
  if (!HasConsole() || engine::State().post_state < PostState::BootOptionsBuilt) {
    return Status::NotReady;
  }
  if (auto* gui = DelegateToGuiProvider()) {
    return gui->ShowPopupMenu(strings, title, legend, items, count, index);
  }
  if (!items || !index) return Status::InvalidParameter;
  return RunPopupMenu(strings, title, legend, {items, count}, *index);
}

Status ShowOptionMessageBox(const char16_t* title, const char16_t* message, const char16_t* footer,
                            uint32_t flags, MessageBoxType type, const StringId* labels,
                            uint16_t label_count, const KeyCombination* accepted_keys,
                            uint16_t key_count, uint8_t* button, KeyCombination* key) {
  if (!HasConsole()) return Status::NotReady;
  if (auto* gui = DelegateToGuiProvider()) {
    return gui->ShowOptionMessageBox(title, message, footer, flags, type, labels, label_count,
                                     accepted_keys, key_count, button, key);
  }
  if (!SystemTable().con_in) return Status::NotReady;
  const bool own_labels = type == MessageBoxType::OwnLabels;
  if (!title || !message || (own_labels && label_count == 0) || (label_count != 0 && !labels) ||
      (key_count != 0 && !accepted_keys)) {
    return Status::InvalidParameter;
  }
  if (own_labels && label_count > kMaxOwnLabels) return Status::Unsupported;

  MessageBoxContent content{title, message, type, TextOrEmpty(footer),
                            flags & ~message_box_flags::kClearScreen};
  for (const StringId label : std::span{labels, label_count}) {
    content.own_labels.push_back(engine::GetHiiString(label));
  }
  const OptionBoxOutcome outcome = RunOptionMessageBox(
      content, (flags & message_box_flags::kClearScreen) != 0, {accepted_keys, key_count});
  if (button && outcome.button) *button = *outcome.button;
  if (key && outcome.key) *key = *outcome.key;
  return Status::Success;
}

Status ShowProgressBox(ProgressOperation operation, const char16_t* title, const char16_t* message,
                       const char16_t* footer, uint64_t percent, void** box, KeyCombination* key) {
  if (!HasConsole()) return Status::NotReady;
  if (auto* gui = DelegateToGuiProvider()) {
    return gui->ShowProgressBox(operation, title, message, footer, percent, box, key);
  }
  return RunProgressBox(operation, title, message, footer, percent, box, key);
}

Status GetPostTextAttribute(uint8_t* attribute) {
  if (!attribute) return Status::InvalidParameter;
  *attribute = MessageArea().attribute;
  return Status::Success;
}

Status ShowTextEntryPopup(efi::HiiHandle strings, StringId title, TextEntryField* fields,
                          uint16_t count, TextEntryFilter filter) {
  if (!HasConsole()) return Status::NotReady;
  if (auto* gui = DelegateToGuiProvider()) {
    return gui->ShowTextEntryPopup(strings, title, fields, count, filter);
  }
  if (!fields) return Status::InvalidParameter;
  return RunTextEntryPopup(strings, title, {fields, count}, filter);
}

Status InvalidateBootLogo() {
  InstallBgrtTable();
  return Status::Success;
}

}  // namespace

PostManagerProtocol& PostManager() {
  // Installed, so it must outlive this call.
  static PostManagerProtocol protocol{
      .RunPostAndBoot = RunPostAndBoot,
      .PrintPostMessage = PrintPostMessage,
      .PrintAtPostCursor = PrintAtPostCursor,
      .DrawGraphicText = DrawGraphicTextSlot,
      .PostMessageBox = PostMessageBox,
      .LeaveQuietBoot = LeaveQuietBoot,
      .SetPostCursor = SetPostCursor,
      .GetPostCursor = GetPostCursor,
      .StartPostProgressBar = StartPostProgressBar,
      .StepPostProgressBar = StepPostProgressBar,
      .QueryPostState = QueryPostState,
      .TimedInfoBox = TimedInfoBox,
      .SetPostTextAttribute = SetPostTextAttribute,
      .ShowPopupMenu = ShowPopupMenu,
      .ShowOptionMessageBox = ShowOptionMessageBox,
      .ShowProgressBox = ShowProgressBox,
      .GetPostTextAttribute = GetPostTextAttribute,
      .ShowTextEntryPopup = ShowTextEntryPopup,
  };
  return protocol;
}

LogoInvalidateProtocol& LogoInvalidate() {
  // Installed, so it must outlive this call.
  static LogoInvalidateProtocol protocol{InvalidateBootLogo};
  return protocol;
}

}  // namespace post
