// Lets other drivers ask what the user chose during power-on.
#pragma once

#include "platform/protocols/password_policy.h"

namespace engine {

// Hook function. Also looks for the platform's password policy.
void InstallSetupStatusProtocol();
// For an entry that fails after the hook has run.
void UninstallSetupStatusProtocol();
// Null when the platform has none.
const PasswordPolicyProtocol* PasswordPolicy();

}  // namespace engine
