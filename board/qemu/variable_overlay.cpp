#include "board/qemu/variable_overlay.h"

#include <algorithm>

#include "board/guids.h"
#include "platform/debug.h"
#include "platform/event.h"
#include "platform/firmware.h"
#include "platform/variable.h"

namespace board {
namespace {

// A global variable and its counterpart under the board's GUID.
struct Counterpart {
  StringView global_name;
  const char16_t* own_name;
};

// Every access goes to the counterpart.
constexpr Counterpart kLocked[] = {
    {u"PlatformLangCodes", u"PlatformLangCodes"},
    {u"BootOptionSupport", u"BootOptionSupport"},
    {u"OsIndicationsSupported", u"OsIndicationsSupported"},
};

// Every write is copied to the counterpart, and that is copied back at the next start.
constexpr Counterpart kReset[] = {
    {u"PlatformLang", u"KeptPlatformLang"},
    {u"Timeout", u"KeptTimeout"},
};

// The stock services that the overlay stands in front of, and the event that takes it away.
efi::RuntimeServices stock;
Event handover;

const char16_t* FindCounterpart(std::span<const Counterpart> table, const char16_t* name,
                                const Guid* vendor) {
  if (!name || !vendor || *vendor != efi::kGlobalVariableGuid) return nullptr;
  const auto found = std::ranges::find(table, StringView{name}, &Counterpart::global_name);
  return found != table.end() ? found->own_name : nullptr;
}

Status OverlayGet(const char16_t* name, const Guid* vendor, uint32_t* attributes, size_t* size,
                  void* data) {
  if (const char16_t* own_name = FindCounterpart(kLocked, name, vendor))
    return stock.GetVariable(own_name, &kBoardGuid, attributes, size, data);
  return stock.GetVariable(name, vendor, attributes, size, data);
}

Status OverlaySet(const char16_t* name, const Guid* vendor, uint32_t attributes, size_t size,
                  const void* data) {
  if (const char16_t* own_name = FindCounterpart(kLocked, name, vendor))
    return stock.SetVariable(own_name, &kBoardGuid, attributes, size, data);
  TRY(stock.SetVariable(name, vendor, attributes, size, data));
  if (const char16_t* own_name = FindCounterpart(kReset, name, vendor))
    return stock.SetVariable(own_name, &kBoardGuid, kVariableStoredBootOnly, size, data);
  return Status::Success;
}

// Without a kept value the variable is deleted, so that it gets the board's default.
void RestoreKeptValues() {
  for (const auto& [global_name, own_name] : kReset) {
    ReportIfFailed(SetVariable(global_name, efi::kGlobalVariableGuid, kVariableStored,
                               GetVariable(own_name, kBoardGuid).value_or({})),
                   "board: kept value not restored");
  }
}

void SetServices(decltype(stock.GetVariable) get, decltype(stock.SetVariable) set) {
  efi::RuntimeServices& services = RuntimeServices();
  services.GetVariable = get;
  services.SetVariable = set;
  services.header.crc32 = 0;
  // It fails only for a null buffer or a size of 0.
  (void)BootServices().CalculateCrc32(&services, services.header.header_size,
                                      &services.header.crc32);
}

}  // namespace

Status InstallVariableOverlay() {
  RestoreKeptValues();
  stock = RuntimeServices();
  handover = TRY(Event::OnGroup(efi::kExitBootServicesGroupGuid, [](efi::EventHandle, void*) {
    SetServices(stock.GetVariable, stock.SetVariable);
  }));
  SetServices(OverlayGet, OverlaySet);
  return Status::Success;
}

}  // namespace board
