#include "netupdate/wizard.h"

#include <algorithm>

#include "engine/strings/hii_strings.h"
#include "frontend/dialogs/message_box.h"
#include "frontend/tools/flash_tool.h"
#include "frontend/tools/flash_update.h"
#include "frontend/upcalls.h"
#include "netupdate/client/network_protocols.h"
#include "netupdate/wizard_window.h"
#include "platform/debug.h"
#include "platform/event.h"
#include "platform/firmware.h"
#include "platform/protocol.h"
#include "platform/protocols/guids.h"
#include "platform/protocols/post_manager.h"
#include "platform/protocols/setup_variable.h"
#include "platform/settings.h"
#include "platform/text.h"
#include "platform/variable.h"
#include "resources/string_id.h"
#include "toolkit/core/loop/application.h"

namespace netupdate {
namespace {

constexpr size_t kNetworkStackVariableSize = 8;
constexpr uint8_t kNetworkStackOn = 1;
constexpr uint8_t kFactoryActive = 1;
constexpr uint8_t kSecureBootOn = 1;
constexpr uint64_t kProgressPeriod = Milliseconds(100);
constexpr const char16_t* kProgressTitle = u"VELK Network";
constexpr const char16_t* kProgressText = u"Downloading file from the internet...";

// Reached only through Wizard() and NetworkClientLinks().
WizardState wizard_state;
ClientLinks client_links{
    .install_interfaces = InstallNetworkProtocols,
    .set_dns_addresses = [](efi::Ipv4Address server,
                            efi::Ipv4Address station) { DnsServerAddresses() = {server, station}; },
};

struct DownloadProgress {
  bool open = false;
  Event timer;
  uint64_t percent = 0;
  // The progress box's own record, which it wants back with every update.
  void* box = nullptr;
};
// The download's progress box and its timer, reached only in this file.
DownloadProgress download_progress;

String Hii(StringId id) { return engine::GetHiiString(id); }

bool AskYesNo(StringId title, StringId message) {
  uint8_t answer = kAnswerCancel;
  // Never fails: the answer is all it gives.
  (void)frontend::ShowMessageBoxTexts(Hii(title).c_str(), Hii(message).c_str(),
                                      MessageBoxType::YesNo, &answer);
  return answer == kAnswerOk;
}

void InstallInterfaces() {
  if (client_links.install_interfaces) client_links.install_interfaces();
}

void ConnectAndCheck() {
  InstallInterfaces();
  if (Succeeded(ConnectToUpdateServer())) CheckLatestBios();
}

void PumpOnce() {
  const toolkit::ModalPumpOnce once;
  toolkit::GetApplication().RunModal();
}

void CommitEditBoxes(frontend::ElementNode& node) {
  if (node.type() == toolkit::ElementType::EditBox && node.control())
    node.control()->KeyPress(KeyAction::Enter);
  for (const auto& child : node.children()) CommitEditBoxes(*child);
}

void CommitShownPage() {
  if (frontend::ElementNode* root = WizardWindow().root()) CommitEditBoxes(*root);
}

void DownloadProgressNotify(efi::EventHandle, void*) {
  auto* download = LocateProtocol<NET_DOWNLOAD_PROTOCOL>();
  auto* post = LocateProtocol<PostManagerProtocol>();
  if (!download || !download->GetDownloadProgress || !post) return;
  uint64_t total = 0;
  uint64_t received = 0;
  if (Succeeded(download->GetDownloadProgress(download, &total, &received)) && total != 0)
    download_progress.percent = std::min<uint64_t>(received, total) * 100 / total;
  // The next tick tries again: the download does not wait on the box.
  (void)post->ShowProgressBox(ProgressOperation::Update, kProgressTitle, kProgressText, nullptr,
                              download_progress.percent, &download_progress.box, nullptr);
}

}  // namespace

WizardState& Wizard() { return wizard_state; }

bool MayRunDownloadedCode(bool allow_unsigned) {
  const auto secure_boot = GetVariableAs<uint8_t>(u"SecureBoot", efi::kGlobalVariableGuid);
  return (secure_boot && *secure_boot == kSecureBootOn) || allow_unsigned;
}
ClientLinks& NetworkClientLinks() { return client_links; }

bool EnsureNetworkStack() {
  uint32_t stack_attributes = kVariableStoredBootOnly;
  uint32_t setup_attributes = kVariableStoredBootOnly;
  ByteVector stack = GetVariable(u"NetworkStackVar", kNetworkStackVariableGuid, &stack_attributes)
                         .value_or(ByteVector(kNetworkStackVariableSize));
  auto setup =
      GetVariableAs<SetupVariable>(SetupVariable::kName, SetupVariable::kGuid, &setup_attributes);
  stack.resize(std::max(stack.size(), kNetworkStackVariableSize));
  if (stack[0] == kNetworkStackOn && setup &&
      setup->network_rom_policy == SetupVariable::kRomUefiOnly) {
    return true;
  }
  if (!AskYesNo(StringId::LumoFlashUpdate, StringId::EnableNetworkQuestion)) return false;

  stack[0] = kNetworkStackOn;
  ReportIfFailed(
      SetVariable(u"NetworkStackVar", kNetworkStackVariableGuid, stack_attributes, stack),
      "Network stack not switched on");
  // Without a readable "Setup" there is nothing to change in it: writing a made-up one would lose
  // every other setting.
  if (setup) {
    setup->network_rom_policy = SetupVariable::kRomUefiOnly;
    ReportIfFailed(
        SetVariable(SetupVariable::kName, SetupVariable::kGuid, setup_attributes, AsBytes(*setup)),
        "Network option ROM policy not stored");
  }
  ReportIfFailed(SetVariable(u"EnterLumoUpdate", kLumoUpdateGuid, kVariableStoredBootOnly,
                             AsBytes(uint8_t{1})),
                 "Update request not stored");
  RuntimeServices().ResetSystem(efi::ResetType::Cold, Status::Success, 0, nullptr);
  return false;
}

bool FactoryActive() {
  const auto flag = GetVariableAs<uint8_t>(u"FTMActiveFlag", kFrontEndVariableGuid);
  return !flag || *flag == kFactoryActive;
}

void StartInternetUpdate() {
  if (!EnsureNetworkStack()) return;
  WizardState& wizard = Wizard();
  wizard.update_host =
      FactoryActive() ? settings::kUpdateUploadHost : settings::kUpdateDownloadHost;
  wizard.account.Clear();
  wizard.password.Clear();
  BuildNetworkWizard();
  ResetWizard();
  ShowWizardPage(WizardPage::ConnectionType);
  if (wizard.connected) CheckLatestBios();
}

void OnConnectionTypeButton(ConnectionType type) {
  WizardState& wizard = Wizard();
  if (wizard.selected_button != type) {
    wizard.selected_button = type;
    return;
  }
  OnConnectionTypeNext();
}

void OnConnectionTypeNext() {
  WizardState& wizard = Wizard();
  ConnectionType chosen = std::exchange(wizard.selected_button, ConnectionType::None);
  if (chosen == ConnectionType::None) chosen = wizard.focused_button;
  switch (chosen) {
    case ConnectionType::Cable:
      wizard.connection_type = chosen;
      ConnectAndCheck();
      return;
    case ConnectionType::Pppoe:
      wizard.connection_type = chosen;
      ShowWizardPage(WizardPage::Pppoe);
      return;
    case ConnectionType::FixedAddresses:
      wizard.connection_type = chosen;
      ShowWizardPage(WizardPage::FixedAddresses);
      return;
    case ConnectionType::None: return;
  }
}

void OnNetworkSettingsOk() {
  WizardState& wizard = Wizard();
  CommitShownPage();
  if (wizard.connection_type == ConnectionType::Pppoe) {
    ConnectAndCheck();
    return;
  }
  if (wizard.connection_type != ConnectionType::FixedAddresses) return;
  InstallInterfaces();
  const size_t devices = LocateHandles(efi::kIp4ConfigProtocolGuid).size();
  if (devices == 0) {
    DebugPrint("Locate Handle Buffer support Ip4 Config = %r", Status::NotFound);
    return;
  }
  wizard.handle_index = 0;
  Status status = ConnectToUpdateServer();
  if (Failed(status) && devices >= 2) {
    wizard.handle_index = 1;
    status = ConnectToUpdateServer();
  }
  if (Succeeded(status)) {
    CheckLatestBios();
  } else if (CurrentWizardPage() != WizardPage::Message) {
    ReportNetworkResult(ResultKind::NotStarted);
  }
}

Status ShowDownloadProgress(bool open) {
  auto* post = LocateProtocol<PostManagerProtocol>();
  if (open == download_progress.open) return Status::InvalidParameter;
  if (!post) return Status::NotFound;
  if (open) {
    download_progress.percent = 0;
    download_progress.box = nullptr;
    ReportIfFailed(post->ShowProgressBox(ProgressOperation::Open, kProgressTitle, kProgressText,
                                         nullptr, 0, &download_progress.box, nullptr),
                   "Download progress not shown");
    auto timer = Event::Timer(efi::TimerDelay::Periodic, kProgressPeriod, DownloadProgressNotify);
    download_progress.open = true;
    if (!timer) return timer.error();
    download_progress.timer = *std::move(timer);
    return Status::Success;
  }
  // The timer goes first, or a last tick could open the box again.
  download_progress.timer.Close();
  ReportIfFailed(
      post->ShowProgressBox(ProgressOperation::Close, kProgressTitle, kProgressText, nullptr,
                            download_progress.percent, &download_progress.box, nullptr),
      "Download progress not closed");
  download_progress.open = false;
  return Status::Success;
}

void OnDownloadBiosOk() {
  WizardState& wizard = Wizard();
  ShowDownloadingNote(true);
  PumpOnce();

  std::string path = Narrow(wizard.download_path);
  std::replace(path.begin(), path.end(), '\\', '/');
  auto* download = LocateProtocol<NET_DOWNLOAD_PROTOCOL>();
  uint8_t* image = nullptr;
  uint64_t size = 0;
  ReportIfFailed(ShowDownloadProgress(true), "Download progress not opened");
  const Status status = download ? download->Download_File(download, wizard.update_host.c_str(),
                                                           path.c_str(), 1, 1, &image, &size)
                                 : Status::NotFound;
  ReportIfFailed(ShowDownloadProgress(false), "Download progress not put away");
  if (IsUsbCopyFailure(status)) {
    ReportNetworkResult(ResultKind::CopyFailed);
    return;
  }
  if (Failed(status) || !image || size == 0 || size > SIZE_MAX) {
    ReportNetworkResult(ResultKind::DownloadFailed);
    return;
  }
  const Bytes bios{image, static_cast<size_t>(size)};
  if (!MayRunDownloadedCode(settings::kAllowUnsignedDownloads)) {
    uint8_t answer = kAnswerCancel;
    // Never fails, and an Ok box has no answer to read.
    (void)frontend::ShowMessageBoxTexts(Hii(StringId::LumoFlash).c_str(),
                                        Hii(StringId::NotUefiBios).c_str(), MessageBoxType::Ok,
                                        &answer);
  } else {
    frontend::InstallBiosImage(bios, u"Download successfully!");
  }
  CloseWizard();
}

}  // namespace netupdate

bool frontend::upcall::EnsureNetworkStack() { return netupdate::EnsureNetworkStack(); }
void frontend::upcall::StartInternetUpdate() { netupdate::StartInternetUpdate(); }
