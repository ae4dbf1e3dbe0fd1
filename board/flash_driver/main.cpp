// The flash driver's image: its identity is that of the BIOS image that it is packed into.

#include "board/flash_driver/flash_driver.h"
#include "platform/firmware.h"

Status EfiMain(efi::Handle, efi::SystemTable*) {
  return flash_driver::InstallFlashDriver({FLASH_IMAGE_MODEL, FLASH_IMAGE_VERSION_MAJOR,
                                           FLASH_IMAGE_VERSION_MINOR, FLASH_IMAGE_DATE,
                                           FLASH_IMAGE_SIZE});
}
