// Started by the board before the boot: publishes a form set of its own, whose two buttons add and
// withdraw a second form set from the driver's callback while setup runs. When the test has set
// "FormsProbeSendForm", it shows its forms through the form browser at once, as a card's
// configuration utility would. Says on the debug port what each step gave, one "forms: ..." line.

#include <array>

#include "board/package_list.h"
#include "platform/debug.h"
#include "platform/device_path.h"
#include "platform/efi/hii.h"
#include "platform/protocol.h"
#include "platform/variable.h"
#include "tests/support/ifr_builder.h"

namespace {

// Serves three times: as the form set's GUID, as that of its package list and in the vendor node
// of the device path.
constexpr Guid kProbeFormSet{"3F0C2B7E-5A14-4D8B-9E61-0B7D2C4A9E58"};
constexpr Guid kExtraFormSet{"A6D41E93-2C70-4B5F-8A1D-6E3F9B0C7D24"};
// Under this GUID the test sets the variable that asks for the forms to be sent.
constexpr Guid kProbeVariableGuid{"C2E85F14-9B3A-4E07-B6D8-45A1F0E3C962"};

// These ids tie the buttons in ProbeForms to the branches in Callback.
constexpr ifr::QuestionId kAddExtraForms = 0x1001;
constexpr ifr::QuestionId kRemoveExtraForms = 0x1002;

// String 1 is the name of the language.
constexpr std::array<StringView, 7> kStrings = {
    u"English",
    u"Probe Forms",
    u"Forms of a probe driver.",
    u"Add Extra Forms",
    u"Remove Extra Forms",
    u"Probe Extra Forms",
    u"Added by the probe's callback.",
};
// String ids count from 1 in the order of kStrings, so kTitle = 2 is "Probe Forms" and kExtraText
// comes out as 7, the last. A string added in the middle needs its name at the same place here.
enum : uint16_t { kTitle = 2, kHelp, kAddPrompt, kRemovePrompt, kExtraTitle, kExtraText };

// Packed because the string blocks follow directly: 4 + 4 + 4 + 32 + 2 + 6 = 52 bytes.
struct [[gnu::packed]] StringPackageHead {
  efi::HiiPackageHeader header;
  uint32_t header_size;
  uint32_t string_info_offset;
  char16_t language_window[16];
  uint16_t language_name;
  char language[6];
};
static_assert(sizeof(StringPackageHead) == 52);

ByteVector StringPackage() {
  constexpr uint8_t kUcs2Block = 0x14;
  constexpr uint8_t kEndBlock = 0x00;
  // The blocks are built before the head, whose length field has to include them.
  ByteWriter blocks;
  for (const StringView text : kStrings) blocks.Write(kUcs2Block).WriteUcs2String(text);
  blocks.Write(kEndBlock);

  StringPackageHead head{};
  head.header = efi::HiiPackageHeader::Make(efi::HiiPackageType::Strings,
                                            sizeof(StringPackageHead) + blocks.Size());
  head.header_size = head.string_info_offset = sizeof(StringPackageHead);
  head.language_name = 1;
  // Copies the terminating null as well, six characters in all, which fills the field exactly.
  std::ranges::copy("en-US", head.language);
  return ByteWriter{}.Write(head).WriteBytes(blocks.View()).Take();
}

ByteVector ProbeForms() {
  test::Ifr forms;
  forms.FormSet(kProbeFormSet, kTitle, kHelp)
      .Form(1, kTitle)
      .Action({.id = kAddExtraForms,
               .flags = ifr::QuestionFlags::Interactive,
               .prompt = kAddPrompt,
               .help = kHelp})
      .End()
      .Action({.id = kRemoveExtraForms,
               .flags = ifr::QuestionFlags::Interactive,
               .prompt = kRemovePrompt,
               .help = kHelp})
      .End();
  // Each action was closed by its own End, and these two close the form and the form set.
  return forms.End(2).Package();
}

ByteVector ExtraForms() {
  test::Ifr forms;
  forms.FormSet(kExtraFormSet, kExtraTitle, kHelp).Form(1, kExtraTitle).Text(kExtraText, kHelp);
  return forms.End(2).Package();
}

// Shared by EfiMain and the browser's callback. A null `extra` means that the second form set is
// not published.
struct Probe {
  efi::HiiDatabaseProtocol* database = nullptr;
  efi::Handle device = nullptr;
  efi::HiiHandle forms = nullptr;
  efi::HiiHandle extra = nullptr;
} probe;

// Forms refer to their strings by id, so each list carries the string package along with its
// forms. The list is tied to probe.device, which must already exist.
Status Publish(const Guid& guid, Bytes forms, efi::HiiHandle& handle) {
  const ByteVector packages = ByteWriter{}.WriteBytes(forms).WriteBytes(StringPackage()).Take();
  const board::PackageList list{guid, packages};
  return probe.database->NewPackageList(probe.database, list.Raw(), probe.device, &handle);
}

void AddExtraForms() {
  if (probe.extra) return;
  DebugPrint("forms: extra added %r", Publish(kExtraFormSet, ExtraForms(), probe.extra));
}

void RemoveExtraForms() {
  if (!probe.extra) return;
  const Status status = probe.database->RemovePackageList(probe.database, probe.extra);
  // Cleared even if the removal failed, so the next press of the add button publishes again
  // instead of returning early.
  probe.extra = nullptr;
  DebugPrint("forms: extra removed %r", status);
}

// The forms consist of buttons and hold no setting, so there is nothing to read here or to store
// in RouteConfig.
Status ExtractConfig(efi::HiiConfigAccessProtocol*, const char16_t*, const char16_t** progress,
                     char16_t**) {
  if (progress) *progress = nullptr;
  return Status::NotFound;
}

Status RouteConfig(efi::HiiConfigAccessProtocol*, const char16_t*, const char16_t** progress) {
  if (progress) *progress = nullptr;
  return Status::NotFound;
}

Status Callback(efi::HiiConfigAccessProtocol*, efi::BrowserAction action, uint16_t question,
                uint8_t, void*, efi::BrowserActionRequest*) {
  // A browser also calls back for other actions, such as opening a form. Acting on those too could
  // add or remove the extra forms without a press.
  if (action != efi::BrowserAction::Changed) return Status::Unsupported;
  if (question == kAddExtraForms) AddExtraForms();
  if (question == kRemoveExtraForms) RemoveExtraForms();
  return Status::Success;
}

void SendForms() {
  auto* browser = LocateProtocol<efi::FormBrowser2Protocol>();
  if (!browser) return DebugPrint("forms: no form browser");
  efi::BrowserActionRequest request = efi::BrowserActionRequest::None;
  // Returns once the user has left the forms, so EfiMain stays in this call until then.
  const Status status = browser->SendForm(browser, &probe.forms, 1, nullptr, 0, nullptr, &request);
  DebugPrint("forms: sent %r, request %d", status, static_cast<int>(request));
}

}  // namespace

Status EfiMain(efi::Handle, efi::SystemTable*) {
  probe.database = LocateProtocol<efi::HiiDatabaseProtocol>();
  if (!probe.database) return Status::NotFound;

  // Static, like the protocol below, because both remain installed after EfiMain returns.
  static DevicePath path = DevicePath{}.Append(efi::HardwareVendorNode{kProbeFormSet});
  static efi::HiiConfigAccessProtocol access{ExtractConfig, RouteConfig, Callback};
  // The handle is still null, so this install creates it. The next one adds the callback's
  // protocol to the same handle, and Publish then ties the forms to it.
  TRY(InstallProtocol(probe.device, efi::DevicePathProtocol::kGuid, path.Raw()));
  TRY(InstallProtocol(probe.device, &access));
  const Status published = Publish(kProbeFormSet, ProbeForms(), probe.forms);
  // Logged before the TRY, so that a failure shows on the debug port as well.
  DebugPrint("forms: published %r", published);
  TRY(published);

  if (GetVariable(u"FormsProbeSendForm", kProbeVariableGuid)) SendForms();
  return Status::Success;
}
