#include "post/gui_provider.h"

#include "engine/boot/boot_option_record.h"
#include "engine/strings/hii_strings.h"
#include "engine/strings/languages.h"
#include "platform/firmware.h"
#include "platform/protocol.h"
#include "post/boot/boot_items.h"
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

  NameLanguages();
  language_count = engine::LanguageList().size();
  Share(Global::HiiHandle, &engine::EngineHiiHandle(), nullptr);
  Share(Global::Languages, engine::LanguageList().data(), &language_count);
  Share(Global::GraphicsOutput, &EngineGraphicsOutput(), nullptr);
  if (!Flow().delegate_mode) Share(Global::PostState, nullptr, &engine::State().post_state);
  Share(Global::QuietBoot, nullptr, &Flow().quiet_boot);
  Share(Global::Flags, nullptr, &Flow());
  Share(Global::BootDisabledMarker, nullptr, &engine::OrderDisabledMarkers().boot_order);
  Share(Global::DriverDisabledMarker, nullptr, &engine::OrderDisabledMarkers().driver_order);
  Share(Global::BootLogoTable, nullptr, &PublishedBootLogo().table);
  const Status status = Share(Global::BootLogoTableKey, nullptr, &PublishedBootLogo().key);
  provider->Init(ImageHandle(), &SystemTable());
  return Failed(status) ? nullptr : provider;
}

GuiProviderProtocol* KnownGuiProvider() { return provider; }

}  // namespace post
