// The engine as the platform's form browser.
#pragma once

#include "platform/efi/hii.h"

namespace engine {

// The interface that the driver installs.
efi::FormBrowser2Protocol& FormBrowser();
// Uninstalls the form browser that a caller would find now.
void RemoveOtherFormBrowsers();

// Fills the version and the year into the title and version lines of every language.
void FormatVersionStrings();

}  // namespace engine
