// Another driver's offer to draw the power-on popups and prompts in its own style.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/protocols/post_manager.h"

struct GuiProviderProtocol {
  static constexpr Guid kGuid{"113FD31A-BE8B-418B-B034-7EAFE5C60C99"};

  // The state whose addresses the provider is given.
  enum class Global : uint64_t {
    HiiHandle = 0,
    Languages = 3,
    GraphicsOutput,
    PostState,
    QuietBoot,
    Flags,
    BootDisabledMarker,
    DriverDisabledMarker,
    BootLogoTable = 12,
    BootLogoTableKey,
  };
  enum class Password : uint32_t { User, Administrator };

  decltype(PostManagerProtocol::PostMessageBox) PostMessageBox;
  decltype(PostManagerProtocol::StartPostProgressBar) StartPostProgressBar;
  decltype(PostManagerProtocol::StepPostProgressBar) StepPostProgressBar;
  decltype(PostManagerProtocol::QueryPostState) QueryPostState;
  decltype(PostManagerProtocol::TimedInfoBox) TimedInfoBox;
  decltype(PostManagerProtocol::ShowPopupMenu) ShowPopupMenu;
  decltype(PostManagerProtocol::ShowOptionMessageBox) ShowOptionMessageBox;
  decltype(PostManagerProtocol::ShowProgressBox) ShowProgressBox;
  decltype(PostManagerProtocol::ShowTextEntryPopup) ShowTextEntryPopup;
  Status (*ReadMaskedLine)(char16_t* buffer, size_t maximum, size_t column, size_t row);
  void (*DrawPasswordBox)(StringId title, size_t width, size_t* column, size_t* row);
  void (*ShowPasswordMessage)(size_t width, StringId message, size_t column, size_t row, bool wait);
  Status (*Init)(efi::Handle image, efi::SystemTable* system_table);
  void* unused;
  Status (*SetGlobal)(Global id, uint64_t count, void* first, void* second);
  // Answers the access level granted; 0 when the attempts are used up.
  uint32_t (*PromptPassword)(Password which, size_t* attempts, void* reserved);
};
static_assert(offsetof(GuiProviderProtocol, ReadMaskedLine) == 72);
static_assert(offsetof(GuiProviderProtocol, PromptPassword) == 120);
