// The loader at the end of the benchmark's boot chain (boot_chain.cpp): stamps its entry on the
// debug port, first thing, and then stays, as an operating system would, until a key is pressed.
//
//   bench: loader-entry N   in ticks of the time-stamp counter

#include "platform/efi/console.h"
#include "platform/firmware.h"
#include "tests/vm/drivers/debug_port.h"

Status EfiMain(efi::Handle, efi::SystemTable* system_table) {
  debug_port::Stamp("loader-entry");
  efi::SimpleTextInputProtocol* in = system_table->con_in;
  efi::InputKey key;
  size_t index = 0;
  while (Failed(in->ReadKeyStroke(in, &key))) {
    (void)BootServices().WaitForEvent(1, &in->wait_for_key, &index);  // The read above decides.
  }
  return Status::Success;
}
