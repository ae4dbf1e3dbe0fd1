// The front end's calls into the layers above it, which define them.
#pragma once

namespace frontend::upcall {

// Whether the platform's network stack is on. When it is not, asks whether to turn it on, and on
// yes turns it on and resets the system.
bool EnsureNetworkStack();

// Opens the internet update, which comes back to the flash tool with a downloaded image.
void StartInternetUpdate();

}  // namespace frontend::upcall
