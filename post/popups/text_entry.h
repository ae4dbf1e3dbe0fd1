// The post manager's popup with several one-line text fields.
#pragma once

#include <span>

#include "platform/protocols/post_manager.h"

namespace post {

// Enter on the last field copies the texts back; Esc leaves them and returns Aborted.
// Unsupported when the popup does not fit the screen.
Status RunTextEntryPopup(efi::HiiHandle strings, StringId title, std::span<TextEntryField> fields,
                         TextEntryFilter filter);

}  // namespace post
