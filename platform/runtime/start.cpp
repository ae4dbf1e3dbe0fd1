// Where the firmware enters each of our images.

#include "platform/firmware.h"

using Constructor = void (*)();

// From the linker: a marker word, the static constructors in reverse order, and a null.
extern "C" const Constructor __CTOR_LIST__[];

extern "C" Status StartImage(efi::Handle image, efi::SystemTable* system_table) {
  AttachFirmware(image, system_table);

  size_t count = 0;
  while (__CTOR_LIST__[count + 1]) ++count;
  for (; count > 0; --count) __CTOR_LIST__[count]();

  return EfiMain(image, system_table);
}
