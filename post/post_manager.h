// The driver's instances of the post-manager and logo-invalidate protocols.
#pragma once

#include "platform/protocols/post_manager.h"

namespace post {

// The installed table. Calling through it reaches the graphical dialogs while setup runs.
PostManagerProtocol& PostManager();

LogoInvalidateProtocol& LogoInvalidate();

}  // namespace post
