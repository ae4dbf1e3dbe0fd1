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

// The provider that the last hand-over reached, and the languages it was told of. The pointer is
// only compared with the installed one, never called through: the driver that installed it may
// have taken it back and unloaded since.
GuiProviderProtocol* handed_over = nullptr;
size_t language_count = 0;

static_assert(offsetof(FlowState, stay_in_setup) == 2 && offsetof(FlowState, delegate_mode) == 3);

}  // namespace

GuiProviderProtocol* DelegateToGuiProvider() {
  using Global = GuiProviderProtocol::Global;
  // Found at every hand-over, so that a provider that was uninstalled is not called.
  GuiProviderProtocol* provider = handed_over = LocateProtocol<GuiProviderProtocol>();
  if (!provider) return nullptr;

  // The provider answers the hand-over as a whole with its last SetGlobal; the earlier ones and
  // Init tell nothing that the engine would act on.
  const auto share = [provider](Global id, void* first, void* second) {
    return provider->SetGlobal(id, 1, first, second);
  };
  language_count = engine::LanguageList().size();
  (void)share(Global::HiiHandle, &engine::EngineHiiHandle(), nullptr);
  (void)share(Global::Languages, engine::LanguageList().data(), &language_count);
  (void)share(Global::GraphicsOutput, &EngineGraphicsOutput(), nullptr);
  if (!Flow().delegate_mode) (void)share(Global::PostState, nullptr, &engine::State().post_state);
  (void)share(Global::QuietBoot, nullptr, &Flow().quiet_boot);
  (void)share(Global::Flags, nullptr, &Flow());
  (void)share(Global::BootDisabledMarker, nullptr, &engine::OrderDisabledMarkers().boot_order);
  (void)share(Global::DriverDisabledMarker, nullptr, &engine::OrderDisabledMarkers().driver_order);
  (void)share(Global::BootLogoTable, nullptr, &PublishedBootLogo().table);
  const Status status = share(Global::BootLogoTableKey, nullptr, &PublishedBootLogo().key);
  (void)provider->Init(ImageHandle(), &SystemTable());
  return Failed(status) ? nullptr : provider;
}

GuiProviderProtocol* KnownGuiProvider() {
  if (!handed_over) return nullptr;
  GuiProviderProtocol* installed = LocateProtocol<GuiProviderProtocol>();
  return installed == handed_over ? installed : nullptr;
}

}  // namespace post
