#include "post/gui_provider.h"

#include "engine/boot/boot_option_record.h"
#include "engine/strings/hii_strings.h"
#include "engine/strings/languages.h"
#include "platform/firmware.h"
#include "platform/protocol.h"
#include "post/post_state.h"
#include "post/screen/boot_logo_table.h"
#include "post/screen/graphics_modes.h"

namespace post {
namespace {

// Another driver's provider, found once per boot, and the languages it was told of.
GuiProviderProtocol* provider = nullptr;
size_t language_count = 0;

static_assert(offsetof(FlowState, stay_in_setup) == 2 && offsetof(FlowState, delegate_mode) == 3);

Status Share(GuiProviderProtocol::Global id, void* first, void* second) {
  return provider->SetGlobal(id, 1, first, second);
}

}  // namespace

GuiProviderProtocol* DelegateToGuiProvider() {
  using Global = GuiProviderProtocol::Global;
  if (!provider) provider = LocateProtocol<GuiProviderProtocol>();
  if (!provider) return nullptr;

  language_count = engine::LanguageList().size();
  // A provider that was refused any of its globals is not used: it would work without them.
  Status status = Status::Success;
  const auto share = [&status](Global id, void* first, void* second) {
    const Status shared = Share(id, first, second);
    if (Failed(shared) && Succeeded(status)) status = shared;
  };
  share(Global::HiiHandle, &engine::EngineHiiHandle(), nullptr);
  share(Global::Languages, engine::LanguageList().data(), &language_count);
  share(Global::GraphicsOutput, &EngineGraphicsOutput(), nullptr);
  if (!Flow().delegate_mode) share(Global::PostState, nullptr, &engine::State().post_state);
  share(Global::QuietBoot, nullptr, &Flow().quiet_boot);
  share(Global::Flags, nullptr, &Flow());
  share(Global::BootDisabledMarker, nullptr, &engine::OrderDisabledMarkers().boot_order);
  share(Global::DriverDisabledMarker, nullptr, &engine::OrderDisabledMarkers().driver_order);
  share(Global::BootLogoTable, nullptr, &PublishedBootLogo().table);
  share(Global::BootLogoTableKey, nullptr, &PublishedBootLogo().key);
  const Status started = provider->Init(ImageHandle(), &SystemTable());
  return Failed(status) || Failed(started) ? nullptr : provider;
}

GuiProviderProtocol* KnownGuiProvider() { return provider; }

}  // namespace post
