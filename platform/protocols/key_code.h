// The board's keyboard input on the console-input handle: a key with its modifiers and its place
// on the keyboard. It drains the same queue as the standard text input protocols.
#pragma once

#include "platform/base.h"
#include "platform/efi/system.h"
#include "platform/key.h"

struct KeyCodeProtocol {
  static constexpr Guid kGuid{"5B0E7C41-93D2-4A68-B1F7-2C84E6A09D35"};

  Status (*Reset)(KeyCodeProtocol* self, bool extended_verification);
  // NotReady when no key is waiting.
  Status (*ReadKey)(KeyCodeProtocol* self, KeyRecord* key);
  efi::EventHandle wait_for_key;
};
