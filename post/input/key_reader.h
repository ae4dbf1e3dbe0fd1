// The one reader of console keys.
#pragma once

#include <optional>

#include "platform/key.h"

namespace post {

// The next waiting key: from the key-code protocol of the console-input handle or, where that is
// missing, from the extended and then the plain text input. A lone modifier counts as no key.
std::optional<KeyRecord> ReadNextKey();

// As ReadNextKey, but the key-code protocol's type-ahead behind that key is discarded.
std::optional<KeyRecord> ReadKey();

// As ReadKey, waiting up to 50 milliseconds for a key. Works at any TPL.
std::optional<KeyRecord> ReadKeyWithTimeout();

// Polls until a key arrives. Works at any TPL.
KeyRecord WaitForKey();

// Drops the keys that wait in the console input.
void ResetConsoleInput();

}  // namespace post
