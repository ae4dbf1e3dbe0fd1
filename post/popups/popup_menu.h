// The text-mode popup menu of the post manager.
#pragma once

#include <cstdint>
#include <span>

#include "platform/protocols/post_manager.h"

namespace post {

// Starts at `index` and keeps it at the selected item. An item with a callback leaves the menu
// open, and the callback may change the items. Aborted by Esc or an exit key; Unsupported when no
// item can be selected.
Status RunPopupMenu(efi::HiiHandle strings, StringId title, StringId legend,
                    std::span<PopupMenuItem> items, uint16_t& index);

}  // namespace post
