// The popup that boots a device from inside setup.
#pragma once

namespace frontend {

// Lists what can be booted now; with nothing to boot, says so.
void OpenBootMenu();

// Goes back to the return window, with no element to focus.
void ClosePopup();

}  // namespace frontend
