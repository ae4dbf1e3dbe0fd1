#include "post/hooks/setup_hooks.h"

#include "engine/forms/board_forms.h"
#include "engine/forms/model.h"
#include "engine/services/engine_service.h"
#include "platform/event.h"
#include "platform/hardware.h"
#include "platform/protocol.h"
#include "platform/protocols/guids.h"
#include "platform/protocols/post_services.h"
#include "post/setup_options.h"

namespace post {
namespace {

constexpr Guid kSetUpdateCountGuid{"81C76078-BFDE-4368-9790-570914C01A65"};
constexpr Guid kPcrBitmapGuid{"70FFF0FF-A543-45B9-8BE3-1BDB90412080"};
constexpr Guid kHelperFormSetGuid{"941BC855-BF7E-4FCB-882F-7AEAD15C9D47"};

struct FormName {
  Guid form_set;
  ifr::FormId form_id;
};

constexpr FormName kEntryPages[] = {{kLinkedFormSetGuid, engine::board_form::kTopLevel},
                                    {kLinkedFormSetGuid, engine::board_form::kSecondEntry},
                                    {kHelperFormSetGuid, 0}};

bool IsAmong(const engine::PageRecord& page, std::span<const FormName> forms) {
  const engine::FormSetRecord* form_set = engine::GetFormSetRecord(page);
  for (const FormName& form : forms) {
    if (form_set && form_set->guid == form.form_set && page.form_id == form.form_id) return true;
  }
  return false;
}

bool IsBoardTopPage(const engine::PageRecord& page) {
  const engine::FormSetRecord* form_set = engine::GetFormSetRecord(page);
  return form_set && engine::board_form::IsTopPage(form_set->guid, page.form_id);
}

// As things stood when setup started.
struct {
  uint8_t csm_support = SetupVariable::kCsmEnabled;
  bool csm_forced = false;
  Event values_saved;
} save_watch;

// The cache's own copy, once the engine offers it.
SetupVariable* CachedSetup() {
  const auto cached = engine::FindCachedVariable(SetupVariable::kName, SetupVariable::kGuid);
  if (!cached || cached->size() < sizeof(SetupVariable)) return nullptr;
  return reinterpret_cast<SetupVariable*>(cached->data());
}

bool IsSecureBootChosen() {
  const auto cached = engine::FindCachedVariable(u"SecureBootSetup", kLinkedFormSetGuid);
  return cached && !cached->empty() && cached->front() == 1;
}

void OnValuesSaved(efi::EventHandle, void*) {
  constexpr uint8_t kAllBootDevices = 0;
  constexpr uint8_t kLegacyVideoRom = 2;
  save_watch.values_saved.Close();
  SetupVariable* setup = CachedSetup();
  if (!setup) return;

  setup->csm_support = setup->csm_mode;
  if (setup->csm_mode == SetupVariable::kCsmAuto) {
    const bool disable = IsSecureBootChosen() && !save_watch.csm_forced;
    setup->csm_support = disable ? SetupVariable::kCsmDisabled : SetupVariable::kCsmEnabled;
    setup->boot_device_filter = kAllBootDevices;
    setup->network_rom_policy = SetupVariable::kRomLegacyOnly;
    setup->storage_rom_policy = SetupVariable::kRomLegacyOnly;
    setup->video_rom_policy = kLegacyVideoRom;
    setup->other_rom_policy = SetupVariable::kRomLegacyOnly;
  }
  // The default orders were made without the legacy devices that will now appear.
  if (save_watch.csm_support == SetupVariable::kCsmDisabled &&
      setup->csm_support == SetupVariable::kCsmEnabled) {
    DeleteVariable(u"DefaultBootOrder", kDefaultBootOrderGuid);
    DeleteVariable(u"DefaultLegacyDevOrder", kDefaultLegacyDevOrderGuid);
  }
}

SetupVariable::HashBanks SplitBanks(uint32_t bitmap) {
  const auto bank = [bitmap](int bit) { return static_cast<uint8_t>(bitmap & 1 << bit); };
  return {bank(0), bank(1), bank(2), bank(3), bank(4)};
}

}  // namespace

void LoadDefaultsFromHook(engine::DefaultSet set, const engine::MessageBoxTemplate* confirmation) {
  engine::LoadDefaultValues(set, confirmation);
}

void AdjustPageListAtStart() {
  for (engine::PageRecord& page : engine::Forms().pages) {
    if (IsBoardTopPage(page)) page.parent = engine::kRootPage;
    if (IsAmong(page, kEntryPages)) {
      page.flags = (page.flags | engine::PageFlags::NotInMenu) & ~engine::PageFlags::DriverTopPage;
    }
  }
}

Status CallSetupEntryProtocol() {
  auto* protocol = LocateProtocol<OsLoaderBootProtocol>();
  return protocol ? protocol->OnSetupEntry() : Status::NotFound;
}

void CountSetupSaves() {
  constexpr StringView kName = u"SetUpdateCountVar";
  const uint32_t count = GetVariableAs<uint32_t>(kName, kSetUpdateCountGuid).value_or(0) + 1;
  SetVariable(kName, kSetUpdateCountGuid, kVariableStored, AsBytes(count));
}

void PrepareSaveNotify() {
  DeleteVariable(u"VgaNotFoundFlag", kSetupVariableGuid);
  const Result<SetupVariable> setup = ReadSetupOptions();
  save_watch.csm_support = setup ? setup->csm_support : SetupVariable::kCsmEnabled;
  save_watch.csm_forced = static_cast<bool>(GetVariable(u"ForceCsmEnable", kSetupVariableGuid));
  auto event = Event::OnProtocol(engine::kValuesSavedGuid, OnValuesSaved);
  if (event) save_watch.values_saved = std::move(*event);
}

void SyncPcrBitmap() {
  constexpr uint64_t kTpmRegisters = 0xFED40000;
  const SetupVariable* cached = CachedSetup();
  const auto* tpm = LocateProtocol<TpmPlatformInfoProtocol>();
  if (!cached || !tpm) return;

  SetupVariable setup = *cached;
  setup.tpm_enable = tpm->enable;
  setup.tpm_operation = tpm->operation;
  setup.tpm_hardware = tpm->hardware;
  setup.tpm_enabled_state = tpm->enabled_state;
  setup.tpm_owned_state = tpm->owned_state;
  setup.tpm_physical_presence = tpm->physical_presence;
  setup.tpm_support = tpm->support;
  setup.tpm_error = tpm->error;
  setup.tpm_absent = setup.discrete_tpm && hardware::ReadMmio8(kTpmRegisters) == 0xFF;
  setup.tpm_suppress = tpm->suppress;
  setup.tpm2_device = tpm->tpm2_device;
  setup.tpm_interface = tpm->interface;
  setup.active_pcr_banks =
      SplitBanks(GetVariableAs<uint8_t>(u"PCRBitmap", kPcrBitmapGuid).value_or(0));
  setup.supported_pcr_banks = SplitBanks(tpm->supported_pcr_banks);
  setup.supported_pcr_banks.sm3 = setup.supported_pcr_banks.sm3 != 0;
  engine::WriteVariableValue(engine::variable::kSetup, 0, AsBytes(setup));
}

}  // namespace post
