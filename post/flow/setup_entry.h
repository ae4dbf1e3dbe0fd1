// The checks and signals around power-on and the entry into setup.
#pragma once

#include "platform/base.h"

namespace post {

// Asks for the user password when one is set, and halts after three wrong entries.
// True when a prompt changed the screen.
bool CheckPasswordAtBoot();

// CheckPasswordAtBoot, unless the platform's password policy waives the prompt.
bool RunCheckUserPassword();

// Asks for the administrator password when one is set, and halts after three wrong entries.
void CheckPasswordAtSetupEntry();

// Tells the user, who asked for setup, that the user password opens none, and returns when the
// message is answered, for the boot to go on.
void TellSetupRefused();

// Publishes "OsIndicationsSupported" and turns a request for setup into a boot flow.
Status HandleOsIndications();

void PrepareEngineStart();

// Announces setup to the platform and raises the setup-entry hook, once per power-on.
void SignalSetupEntered();

}  // namespace post
