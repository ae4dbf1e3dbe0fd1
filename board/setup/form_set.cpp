#include "board/setup/form_set.h"

#include <algorithm>
#include <optional>

#include "board/boot/disk_options.h"
#include "board/guids.h"
#include "board/package_list.h"
#include "board/setup/delete_lists.h"
#include "board/setup/form_ids.h"
#include "board/setup/oc_profile.h"
#include "platform/byte_reader.h"
#include "platform/debug.h"
#include "platform/device_path.h"
#include "platform/efi/driver_health.h"
#include "platform/efi/ifr.h"
#include "platform/event.h"
#include "platform/firmware_file.h"
#include "platform/protocol.h"
#include "platform/protocols/guids.h"
#include "platform/protocols/post_services.h"
#include "platform/settings.h"
#include "platform/text.h"
#include "platform/variable.h"

namespace board {
namespace {

constexpr Guid kDriverHealthCountGuid{"0E6C3D52-9A41-4B7E-8F25-C3D1A7904E6B"};

struct Handler {
  QuestionId question;
  QuestionHandler function;
};

struct FormSet {
  efi::HiiDatabaseProtocol* database = nullptr;
  efi::HiiStringProtocol* strings = nullptr;
  efi::HiiHandle handle = nullptr;
  DevicePath device_path;
  ByteVector compiled_forms;
  ByteVector published_forms;
  std::vector<Handler> handlers;
  Event setup_entered;
  std::vector<std::pair<TextId, std::optional<String>>> texts;  // as last set in every language
} form_set;

// All the form set's stores are UEFI variables, which the browser reads and writes itself.
Status ExtractConfig(efi::HiiConfigAccessProtocol*, const char16_t* request,
                     const char16_t** progress, char16_t**) {
  if (progress) *progress = request;
  return Status::NotFound;
}

Status RouteConfig(efi::HiiConfigAccessProtocol* self, const char16_t* configuration,
                   const char16_t** progress) {
  return ExtractConfig(self, configuration, progress, nullptr);
}

Status Callback(efi::HiiConfigAccessProtocol*, efi::BrowserAction action, uint16_t question,
                uint8_t type, void* value, efi::BrowserActionRequest*) {
  const auto handler =
      std::ranges::find(form_set.handlers, QuestionId{question}, &Handler::question);
  if (handler == form_set.handlers.end()) return Status::Unsupported;

  size_t width = ifr::ValueType{type} == ifr::ValueType::Boolean ? 1 : 0;
  if (ifr::ValueType{type} <= ifr::ValueType::Uint64) width = size_t{1} << type;
  return handler->function(action, LoadUnsigned({static_cast<uint8_t*>(value), value ? width : 0}));
}

Status PublishDeleteLists() {
  ByteVector forms = TRY(FillDeleteLists(form_set.compiled_forms));
  if (forms == form_set.published_forms) return Status::Success;
  form_set.published_forms = std::move(forms);
  const PackageList update{kLinkedFormSetGuid, form_set.published_forms};
  return form_set.database->UpdatePackageList(form_set.database, form_set.handle, update.Raw());
}

void HandleDeleteList(const DeleteList& list) {
  SetQuestionHandler(list.question, [&list](efi::BrowserAction action, uint64_t number) {
    if (action != efi::BrowserAction::Changing || number == DeleteList::kNothing)
      return Status::Unsupported;
    TRY(list.options.Remove(static_cast<uint16_t>(number)));
    PublishDefaultBootOrder();
    return PublishDeleteLists();
  });
}

// What depends on other drivers is left until the browser is about to read the forms.
void OnSetupEntered(efi::EventHandle, void*) {
  const auto count = static_cast<uint16_t>(LocateHandles<efi::DriverHealthProtocol>().size());
  // Setup's entry is signalled twice, and the second finds the count stored already.
  ReportIfFailed(SetVariableUnlessHeld(u"DrvHealthCount", kDriverHealthCountGuid, kVariableBootOnly,
                                       AsBytes(count)),
                 "board: driver health count not stored");
  PublishDefaultBootOrder();
  ReportIfFailed(PublishDeleteLists(), "board: delete lists not published");
}

Status InstallDriverHandle(efi::Handle& driver) {
  // Installed, so it must outlive this call.
  static efi::HiiConfigAccessProtocol config_access{ExtractConfig, RouteConfig, Callback};
  form_set.device_path.Append(efi::HardwareVendorNode{kLinkedFormSetGuid});
  TRY(InstallProtocol(driver, efi::DevicePathProtocol::kGuid, form_set.device_path.Raw()));
  return InstallProtocol(driver, &config_access);
}

// The file holds the forms package and then the string packages.
Status RegisterPackages(efi::Handle driver) {
  const auto packages = TRY(ReadFirmwareSection(kFormsFileGuid, efi::SectionType::Raw));
  const auto forms = TRY(ReadAt<efi::HiiPackageHeader>(packages.View()));
  form_set.compiled_forms = ToVector(TRY(Slice(packages.View(), 0, forms.Length())));
  form_set.published_forms = form_set.compiled_forms;
  const PackageList list{kLinkedFormSetGuid, packages.View()};
  return form_set.database->NewPackageList(form_set.database, list.Raw(), driver, &form_set.handle);
}

}  // namespace

Status InstallFormSet() {
  // A new package list holds the texts as they were compiled.
  form_set.texts.clear();
  form_set.database = LocateProtocol<efi::HiiDatabaseProtocol>();
  form_set.strings = LocateProtocol<efi::HiiStringProtocol>();
  if (!form_set.database || !form_set.strings) return Status::NotFound;

  efi::Handle driver = nullptr;
  TRY(InstallDriverHandle(driver));
  TRY(RegisterPackages(driver));
  TRY(SetFormText(TextId::Model, Widen(settings::kModel)));
  TRY(SetFormText(TextId::BiosVersion,
                  Widen(settings::kVersionMajor) + Widen(settings::kVersionMinor)));
  TRY(SetFormText(TextId::BuildDate, Widen(settings::kBuildDate)));

  for (const DeleteList& list : kDeleteLists) HandleDeleteList(list);
  HandleOcProfileItem();
  form_set.setup_entered = TRY(Event::OnProtocol(kSetupEnteredGuid, OnSetupEntered));
  return Status::Success;
}

void SetQuestionHandler(QuestionId question, QuestionHandler handler) {
  std::erase_if(form_set.handlers, [=](const Handler& old) { return old.question == question; });
  form_set.handlers.push_back({question, std::move(handler)});
}

Status SetFormText(TextId id, StringView text) {
  // A text is set in every language, and each write rebuilds a string package: one that stands
  // as it is asked to be is left alone, as when setup's entry is signalled twice.
  auto known = std::ranges::find(form_set.texts, id, &decltype(form_set.texts)::value_type::first);
  if (known == form_set.texts.end()) known = form_set.texts.insert(known, {id, std::nullopt});
  std::optional<String>& last = known->second;
  if (last == text) return Status::Success;
  last.reset();
  const String terminated{text};
  for (const char* language : kLanguages) {
    TRY(form_set.strings->SetString(form_set.strings, form_set.handle,
                                    StringId{std::to_underlying(id)}, language, terminated.c_str(),
                                    nullptr));
  }
  last = terminated;
  return Status::Success;
}

}  // namespace board
