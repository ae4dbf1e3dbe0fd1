#include "engine/services/form_browser.h"

#include <algorithm>

#include "engine/boot/boot_option_record.h"
#include "engine/forms/model.h"
#include "engine/forms/package_changes.h"
#include "engine/forms/page_tables.h"
#include "engine/questions/driver_call.h"
#include "engine/services/message_box.h"
#include "engine/state.h"
#include "engine/strings/hii_strings.h"
#include "engine/strings/languages.h"
#include "engine/upcalls.h"
#include "engine/variables/config_string.h"
#include "engine/variables/variable_cache.h"
#include "platform/byte_writer.h"
#include "platform/debug.h"
#include "platform/efi/console.h"
#include "platform/firmware.h"
#include "platform/format.h"
#include "platform/protocol.h"
#include "platform/text.h"
#include "resources/string_id.h"

namespace engine {
namespace {

// All four are printed as hexadecimal digits.
constexpr uint32_t kVersionMajor = 0x1;
constexpr uint32_t kVersionMinor = 0x04;
constexpr uint32_t kVersionBuild = 0x0100;
constexpr uint32_t kYear = 0x2018;

Status FillInString(StringId id, std::string_view language, FormatArguments arguments) {
  const String format = TRY(ReadHiiString(EngineHiiHandle(), id, language));
  SetHiiString(EngineHiiHandle(), id, language, FormatList(format, arguments));
  return Status::Success;
}

Status ShowForms(std::span<const efi::HiiHandle> handles, const Guid* form_set) {
  upcall::EnsurePostScreen();
  std::vector<efi::HiiHandle> with_forms;
  for (efi::HiiHandle handle : handles)
    if (GetFormSetOfHandle(handle)) with_forms.push_back(handle);
  if (with_forms.empty()) return Status::NotFound;

  EngineState& state = State();
  const ScopedValue only_these{state.send_form_handles, std::move(with_forms)};
  const ScopedValue guid{state.send_form_guid, form_set ? std::optional{*form_set} : std::nullopt};
  if (VariableCache().empty()) TRY(BuildVariableCache());

  // Setup needs the timer events, whatever level the caller ran at.
  const ApplicationTplScope tpl;
  if (efi::SimpleTextInputProtocol* in = SystemTable().con_in) {
    ReportIfFailed(in->Reset(in, false), "Console input not reset");
  }
  const ScopedValue keep_setup_request{state.enter_setup, state.enter_setup};
  upcall::ClosePostKeyCheckTimer();
  return upcall::RunGraphicalSetup();
}

Status SendForm(efi::FormBrowser2Protocol*, const efi::HiiHandle* handles, size_t count,
                const Guid* form_set, uint16_t, const void*, efi::BrowserActionRequest*) {
  if (State().setup_active || upcall::TextApplicationRunning()) {
    // Only an Ok to answer; the refusal below is what the caller hears.
    (void)PostMessageBox(GetHiiString(StringId::SendFormUnsupported),
                         GetHiiString(StringId::SendFormNested));
    return Status::Unsupported;
  }
  const Status status =
      handles && count != 0 ? ShowForms({handles, count}, form_set) : Status::InvalidParameter;
  DropPackageChanges();
  FreeVariableSnapshot();
  return status;
}

// Several drivers may use one name, so the store of the driver being called comes first.
Result<VariableIndex> FindBufferStore(const Guid& guid, StringView name) {
  const efi::HiiHandle caller = CurrentCallContext().value_or(CallContext{}).handle;
  Result<VariableIndex> found = Status::NotFound;
  for (VariableIndex index = 0; const VariableRecord* record = GetVariableRecord(index); ++index) {
    if (record->guid != guid || record->name != name) continue;
    if (record->Is(VariableKind::Efi | VariableKind::NameValue)) continue;
    if (caller && record->hii_handle == caller) return index;
    found = index;
  }
  return found;
}

Result<VariableIndex> FindBrowserStore(const Guid* guid, const char16_t* name) {
  if (guid) return name ? FindBufferStore(*guid, name) : Status::NotFound;
  const auto context = CurrentCallContext();
  const VariableRecord* record = context ? GetVariableRecord(context->variable) : nullptr;
  if (!record) return Status::NotFound;
  if (record->Is(VariableKind::Efi)) return Status::InvalidParameter;
  if (record->Is(VariableKind::NameValue)) return Status::Unsupported;
  return context->variable;
}

Status RetrieveBrowserData(Bytes value, size_t& size, char16_t* data) {
  const String results =
      Format(u"OFFSET=0&WIDTH=%x&VALUE=%s", value.size(), BytesToHexString(value));
  const size_t length = results.size() + 1;
  if (std::exchange(size, length * sizeof(char16_t)) < length * sizeof(char16_t))
    return Status::BufferTooSmall;
  CopyTerminated({data, length}, results);
  return Status::Success;
}

Status StoreBrowserData(VariableIndex index, ByteVector value, StringView results) {
  const size_t limit = std::max<size_t>(value.size(), GetVariableRecord(index)->size);
  for (const ConfigBlock& block : TRY(ParseConfigBlocks(results, limit))) {
    value.resize(std::max(value.size(), block.offset + block.value.size()));
    TRY(WriteBytesAt(value, block.offset, block.value));
  }
  if (index == variable::kLegacyDevOrder && !CurrentLegacyGroup()) return Status::Success;
  return WriteVariableValue(index, 0, value);
}

Status BrowserCallback(efi::FormBrowser2Protocol*, size_t* size, char16_t* data, bool retrieve,
                       const Guid* guid, const char16_t* name) {
  if (!DriverCallActive()) return Status::Unsupported;
  if (!size || (!data && (*size != 0 || !retrieve))) return Status::InvalidParameter;
  const VariableIndex index = TRY(FindBrowserStore(guid, name));
  ByteVector value = CopyCachedVariable(index);
  if (value.empty()) return Status::NotFound;
  return retrieve ? RetrieveBrowserData(value, *size, data)
                  : StoreBrowserData(index, std::move(value), data);
}

// Installed interfaces live as long as the driver.
efi::FormBrowser2Protocol form_browser{SendForm, BrowserCallback};

}  // namespace

efi::FormBrowser2Protocol& FormBrowser() { return form_browser; }

void RemoveOtherFormBrowsers() {
  const std::vector<efi::Handle> handles = LocateHandles<efi::FormBrowser2Protocol>();
  if (handles.empty()) return;
  ReportIfFailed(UninstallProtocol(handles.front(),
                                   HandleProtocol<efi::FormBrowser2Protocol>(handles.front())),
                 "Another form browser stays");
}

void FormatVersionStrings() {
  for (const Language& language : LanguageList()) {
    if (Failed(FillInString(StringId::VersionLine, language.code,
                            {kVersionMajor, kVersionMinor, kVersionBuild, kYear})) ||
        Failed(FillInString(StringId::SetupTitle, language.code, {kYear})))
      return;
  }
}

}  // namespace engine
