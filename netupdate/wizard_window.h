// The wizard's window: one popup with a page for each step, of which one is shown.
#pragma once

#include "frontend/elements/window.h"

namespace netupdate {

enum class WizardPage : uint8_t { ConnectionType, Pppoe, FixedAddresses, LatestBios, Message };

frontend::Window& WizardWindow();

void BuildNetworkWizard();
// Shows the page, focused on its first control.
void ShowWizardPage(WizardPage page);
WizardPage CurrentWizardPage();

// Back to the first page, over the window that was shown before the wizard.
void ResetWizard();
// Closes the wizard.
void CloseWizard();

// Shows "Downloading, please wait..." on the latest-BIOS page.
void ShowDownloadingNote(bool shown);

}  // namespace netupdate
