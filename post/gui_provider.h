// The hand-over to a driver that draws the power-on popups itself.
#pragma once

#include "platform/protocols/gui_provider.h"

namespace post {

// Gives the provider the addresses of the engine's state and initialises it. Null when there is
// none or it refuses; the caller then does the work itself.
GuiProviderProtocol* DelegateToGuiProvider();

// The provider that the last hand-over reached, while it is still the one installed.
GuiProviderProtocol* KnownGuiProvider();

}  // namespace post
