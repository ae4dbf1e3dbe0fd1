// The text-mode boxes behind the post manager's slots.
#pragma once

#include <cstdint>
#include <span>

#include "platform/protocols/post_manager.h"
#include "post/widgets/message_box_control.h"

namespace post {

// Waits for a button and returns it.
uint8_t ShowSimpleMessageBox(StringView title, StringView message, MessageBoxType type);

// Returns at once. The box is released after `seconds`, or when the caller signals `timer`; with
// 0 seconds it stays for good.
Status RunTimedInfoBox(StringView title, StringView message, uint64_t seconds,
                       efi::EventHandle* timer = nullptr);

// One of the two ended the box, or neither when any key did.
struct OptionBoxOutcome {
  std::optional<uint8_t> button;
  std::optional<KeyCombination> key;
};

OptionBoxOutcome RunOptionMessageBox(const MessageBoxContent& content, bool clear_screen,
                                     std::span<const KeyCombination> accepted_keys);

// `box` carries the open box from call to call. An update stores a waiting key in `key`.
Status RunProgressBox(ProgressOperation operation, const char16_t* title, const char16_t* message,
                      const char16_t* footer, uint64_t percent, void** box, KeyCombination* key);

// A caller's text, which may be null.
inline String TextOrEmpty(const char16_t* text) { return text ? text : u""; }

}  // namespace post
