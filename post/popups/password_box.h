// The small box in which passwords are typed at power-on. A GUI provider may take over each call.
#pragma once

#include <cstddef>
#include <span>

#include "engine/upcalls.h"
#include "platform/base.h"

namespace post {

using engine::upcall::EntryCell;

// Takes the screen over and draws a box around an entry line of `width` columns.
EntryCell DrawPasswordBox(StringId title, size_t width);

// Shows the message on the entry line; when waiting, until Enter is pressed.
void ShowPasswordMessage(size_t width, StringId message, EntryCell cell, bool wait_for_enter);

// Reads at most buffer.size() - 1 characters and pads them with zeros. Aborted on Esc.
Status ReadMaskedLine(std::span<char16_t> buffer, EntryCell cell);

}  // namespace post
