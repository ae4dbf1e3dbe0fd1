#include "engine/support/hob_list.h"

#include "platform/firmware.h"

namespace engine {

const efi::HobHeader* GetHobList() {
  return static_cast<const efi::HobHeader*>(FindConfigurationTable(efi::kHobListGuid));
}

const efi::HobHeader* GetNextHobOfType(const efi::HobHeader* hob, efi::HobType type) {
  while (hob && hob->type != efi::HobType::EndOfList && hob->length >= sizeof *hob) {
    hob = reinterpret_cast<const efi::HobHeader*>(reinterpret_cast<const uint8_t*>(hob) +
                                                  hob->length);
    if (hob->type == type) return hob;
  }
  return nullptr;
}

const efi::CapsuleHob* GetNextCapsuleHob(const efi::HobHeader* hob) {
  return reinterpret_cast<const efi::CapsuleHob*>(GetNextHobOfType(hob, efi::HobType::Capsule));
}

efi::BootMode GetBootMode() {
  const efi::HobHeader* first = GetHobList();
  if (!first || first->type != efi::HobType::HandOff) return efi::BootMode::FullConfiguration;
  return reinterpret_cast<const efi::HandOffHob*>(first)->boot_mode;
}

}  // namespace engine
