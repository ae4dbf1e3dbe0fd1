#include "driver/entry.h"

#include "engine/forms/setup_data.h"
#include "engine/hooks.h"
#include "engine/services/form_browser.h"
#include "engine/services/setup_status.h"
#include "engine/state.h"
#include "engine/strings/hii_protocols.h"
#include "engine/strings/hii_strings.h"
#include "engine/teardown.h"
#include "engine/variables/variable_cache.h"
#include "platform/debug.h"
#include "platform/protocol.h"
#include "post/flow/setup_entry.h"
#include "post/post_manager.h"
#include "post/screen/console_arrival.h"
#include "post/text/screen_buffer.h"
#include "resources/string_id.h"

namespace {

// Without its strings the driver can still boot the machine, so a failure is only reported.
void RegisterEngineStrings(efi::Handle image) {
  const auto* packages = HandleProtocol<efi::HiiPackageListHeader>(image);
  auto* database = LocateProtocol<efi::HiiDatabaseProtocol>();
  efi::HiiHandle handle = nullptr;
  if (!packages || !database ||
      Failed(database->NewPackageList(database, packages, nullptr, &handle))) {
    DebugError("Setup: the strings could not be registered");
    return;
  }
  engine::EngineHiiHandle() = handle;
}

void WithdrawEngineStrings() {
  const efi::HiiHandle handle = std::exchange(engine::EngineHiiHandle(), nullptr);
  auto* database = LocateProtocol<efi::HiiDatabaseProtocol>();
  if (handle && database) {
    ReportIfFailed(database->RemovePackageList(database, handle), "Strings not removed");
  }
}

Status LoadFormsModel(efi::Handle image) {
  auto data = engine::LoadSetupData(image);
  if (!data) return engine::SetupEngineTeardown(data.error());
  data->model.setup_title = StringId::SetupTitle;
  data->model.version_line = StringId::VersionLine;
  engine::IndexSetupData(*std::move(data));
  return engine::BuildVariableCache();
}

// Every protocol goes on one new handle. A failure takes back what was installed, and gives the
// firmware its own form browser again, since the image is unloaded after a failed entry.
Status GoLive() {
  efi::Handle handle = nullptr;
  TRY(InstallProtocol(handle, &post::PostManager()));
  ScopeExit withdraw_post_manager{[&] {
    ReportIfFailed(UninstallProtocol(handle, &post::PostManager()), "Post manager not withdrawn");
  }};

  auto* other_browser = LocateProtocol<efi::FormBrowser2Protocol>();
  engine::RemoveOtherFormBrowsers();
  ScopeExit restore_other_browser{[&] {
    if (other_browser && !LocateProtocol<efi::FormBrowser2Protocol>())
      ReportIfFailed(InstallProtocol(other_browser), "Other form browser not restored");
  }};
  TRY(InstallProtocol(handle, &engine::FormBrowser()));
  ScopeExit withdraw_browser{[&] {
    ReportIfFailed(UninstallProtocol(handle, &engine::FormBrowser()), "Form browser not withdrawn");
  }};
  TRY(InstallProtocol(handle, &post::LogoInvalidate()));
  ScopeExit withdraw_logo_notice{[&] {
    ReportIfFailed(UninstallProtocol(handle, &post::LogoInvalidate()), "Logo notice not withdrawn");
  }};

  TRY(post::RegisterConsoleNotifies());
  withdraw_logo_notice.Cancel();
  withdraw_browser.Cancel();
  restore_other_browser.Cancel();
  withdraw_post_manager.Cancel();
  return Status::Success;
}

}  // namespace

Status SetupEngineEntry(efi::Handle image) {
  RegisterEngineStrings(image);
  ScopeExit withdraw_strings{WithdrawEngineStrings};
  TRY(engine::LocateHiiProtocols());
  post::AllocateScreenBuffers();
  TRY(LoadFormsModel(image));

  engine::CallHook(engine::HookEngineLoaded, post::PrepareEngineStart);
  ScopeExit withdraw_status{engine::UninstallSetupStatusProtocol};
  engine::State().post_state = engine::PostState::Loaded;
  TRY(GoLive());

  withdraw_status.Cancel();
  withdraw_strings.Cancel();
  return Status::Success;
}

Status EfiMain(efi::Handle image, efi::SystemTable*) {
  const Status status = SetupEngineEntry(image);
  DebugPrint("Setup: driver entry: %r", status);
  return status;
}
