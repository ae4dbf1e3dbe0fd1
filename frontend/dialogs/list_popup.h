// The modal dialog for choosing one entry of a list.
#pragma once

#include "platform/protocols/post_manager.h"

namespace frontend {

// The post manager's popup menu while setup runs. Unsupported when closed without a choice.
Status ShowListPopup(efi::HiiHandle strings, StringId title, StringId legend, PopupMenuItem* items,
                     uint16_t count, uint16_t* index);

}  // namespace frontend
