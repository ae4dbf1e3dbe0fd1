// Lets other drivers ask what the user chose during power-on.
#pragma once

#include "platform/protocols/password_policy.h"

namespace engine {

// Hook function.
void InstallSetupStatusProtocol();
// For an entry that fails after the hook has run.
void UninstallSetupStatusProtocol();
// The platform's password policy as it is installed now; null when there is none.
const PasswordPolicyProtocol* PasswordPolicy();

}  // namespace engine
