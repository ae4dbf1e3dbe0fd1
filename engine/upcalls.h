// What the engine asks of the layers above it. They define these functions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "platform/base.h"
#include "platform/efi/hii.h"
#include "platform/efi/system.h"
#include "platform/protocols/engine_service.h"

namespace engine {
struct BootOptionRecord;
struct MessageBoxTemplate;
}  // namespace engine

namespace engine::upcall {

// ---- Defined by the post layer: boot options

// Empty until the lists are built.
std::span<BootOptionRecord> BootOptions();
std::span<BootOptionRecord> DriverOptions();
// For each entry of the BBS table, the handle of its device. Fails without a legacy BIOS.
Result<std::vector<efi::Handle>> BbsDeviceHandles();
// Replaces `target` by the groups of `source`, in the order of the stored "BootOrder".
void RebuildLegacyDevOrder(ByteVector& target, Bytes source);

// ---- Defined by the post layer: the power-on screen

// Starts the post screen and its checks, unless that has been done.
void EnsurePostScreen();
void ClosePostKeyCheckTimer();
// Asks a Yes/No question in a text-mode box; true for Yes.
bool Confirm(const MessageBoxTemplate& question);
// Runs `draw` and then puts the quiet-boot picture back.
void PreserveGraphicsScreen(const std::function<void()>& draw);

// The text cell at which a password box takes its entry.
struct EntryCell {
  size_t column = 0;
  size_t row = 0;
};
EntryCell DrawPasswordBox(StringId title, size_t width);
void ShowPasswordMessage(size_t width, StringId message, EntryCell cell, bool wait_for_enter);
// Reads at most buffer.size() - 1 characters and pads them with zeros. Aborted on Esc.
Status ReadMaskedLine(std::span<char16_t> buffer, EntryCell cell);

bool TextApplicationRunning();
// Has a running text-mode application paint its page again.
void RepaintTextApplication();
// The same, if that is the page that it shows.
void RepaintTextPage(uint16_t page);
// Releases a text-mode application, or leaves one that is nested deeply to its owner.
void ReleaseTextApplication();

// ---- Defined by the front end

Status RunGraphicalSetup();
// The index of the page on the screen.
uint16_t ShownSetupPage();
void GoToSetupPage(uint16_t page);
// Drivers have changed their forms: what was built from the old pages is out of date.
void RebindSetupPages();
// Performs the browser action that a driver's callback asked for.
Status HandleDriverActionRequest(efi::BrowserActionRequest request);
// Bit 0 while an edit box handles "+", bit 1 while it handles "-".
uint32_t GuiInputState();
// The text-input dialog. `buffer` has room for `max_length` characters and the terminator.
void ShowEditBox(efi::HiiHandle handle, StringId title, StringId prompt, char16_t* buffer,
                 size_t max_length);
// Runs the O.C. profile page until it closes. Without a USB volume it says so: LoadError.
Status OpenOcProfilePage(OcProfileCallback callback);

}  // namespace engine::upcall
