// The two text-mode menus over the boot-now entries. Each leaves its choice in BootNow().selection.
#pragma once

#include "platform/base.h"

namespace post {

// A small box that is drawn straight on the text screen.
void ShowBbsMenu();

// Through the post manager's popup menu, with a last item that asks for setup.
Status ShowBootNowMenu();

}  // namespace post
